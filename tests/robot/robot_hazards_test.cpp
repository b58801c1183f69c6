// Burns and recovery: laser contacts, slow motion, regrowth, the failure test, the head flight and healing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/particle_emitter.h"
#include "presentation/blur_effect.h"
#include "presentation/floating_text.h"
#include "robot_world.h"

namespace {

using robot_world::ExpectNear;
using robot_world::RobotWorldTest;

// Plays the robot's contacts with the laser by hand: a test starts a mode, places the laser's
// centre line in the torso with BurnTo and reports enter, stay and exit itself. A burn shortens
// the torso to that line and slows time; at the mode's share the continue is offered, and below
// 0.11 after the offer the head flies off and the run is lost. Leaving the laser restores time and
// lets the torso regrow, and a heal gives half a torso and a short immunity. Heights can be read
// as shares, since a whole torso is one unit tall.
struct ModeFactor {
  GameMode mode;
  float slow;
  float offer;
};
// In classic, for example, a contact runs time at 0.165 of its speed, and the offer comes once the
// torso is down to 0.14.
constexpr ModeFactor MODES[] = {{GameMode::CLASSIC, 0.165f, 0.14f},
                                {GameMode::MULTIPLE_CHOICE, 0.57f, 0.2f},
                                {GameMode::TRUE_FALSE, 0.5f, 0.35f}};

class RobotHazardsTest : public RobotWorldTest {
 protected:
  // The position is set after StartGame because classic leaves the robot where it is; this way the
  // three modes begin at the same height.
  void Start(GameMode mode) {
    robot->StartGame(true, mode);
    robot->gameObject->SetPosition({0, 5, 0});
  }
  // One physics step of a contact with `other`: the robot's own step, then the contact's stay report.
  void ContactStep(BoxCollider2D& other) {
    // The robot's step comes first and the stay report second, so what a burn leads to has to be
    // decided in the report itself to show after one ContactStep.
    FixedSteps(1);
    robot->OnTriggerStay2D(other);
  }
  // The laser's centre line so high in the torso that the torso is `height` tall.
  void BurnTo(float height) { PlaceLaserIntoTorso(robot->torsoInitialHeight - height); }
  // A collider on the Default layer burns like the laser does; one on the Box layer does not.
  BoxCollider2D& MakeDefaultStrip() { return *MakeBox({0, 0, 0}, {1, 1}, engine.LayerFromName("Default"))->GetComponent<BoxCollider2D>(); }
};

TEST_F(RobotHazardsTest, ATouchOnAnotherLayerHasNoEffect) {
  Start(GameMode::TRUE_FALSE);
  GameObject* wall = MakeBox({-2, 5, 0}, {5, 0.2f}, engine.LayerFromName("Box"));
  robot->SetTarget(wall, true);
  BoxCollider2D& other = *wall->GetComponent<BoxCollider2D>();
  // The laser's line lies deep in the torso although the reported collider is the wall, so a
  // missing layer check would show as a burn.
  BurnTo(0.3f);
  robot->OnTriggerEnter2D(other);
  for (int i = 0; i < 10; ++i) ContactStep(other);
  robot->OnTriggerExit2D(other);
  EXPECT_FALSE(robot->colliding);
  EXPECT_TRUE(robot->target) << "still hangs from its wall";
  EXPECT_FLOAT_EQ(Height(), robot->torsoInitialHeight);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(RobotHazardsTest, TheLaserEatsTheTorsoDownToItsCentreLine) {
  Start(GameMode::CLASSIC);
  robot->OnTriggerEnter2D(LaserCollider());
  // The heights fall from one to the next, because a torso does not get taller within a contact.
  for (float height : {0.8f, 0.55f, 0.2f}) {
    BurnTo(height);
    ContactStep(LaserCollider());
    EXPECT_NEAR(Height(), height, 1e-5f);
    // The picture is scaled by the share that is left, so 0.55 of the height is drawn at scale
    // 0.55.
    EXPECT_NEAR(Part("Torso").localScale.y, height / robot->torsoInitialHeight, 1e-5f);
  }
  EXPECT_TRUE(robot->slowMotionActive);
  EXPECT_TRUE(robot->sparkles->emitting);
}

TEST_F(RobotHazardsTest, WhileTheContactLastsTheTorsoOnlyGetsShorter) {
  Start(GameMode::MULTIPLE_CHOICE);
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.4f);
  ContactStep(LaserCollider());
  // The line now asks for 0.9 while the torso is at 0.4; the lower of the two has to stay.
  BurnTo(0.9f);  // the laser moves down during the contact
  for (int i = 0; i < 50; ++i) ContactStep(LaserCollider());
  EXPECT_NEAR(Height(), 0.4f, 1e-5f) << "no regrowth inside the laser";
  EXPECT_FALSE(robot->regenActive);
}

TEST_F(RobotHazardsTest, ANewContactNeverMakesABurntTorsoTaller) {
  Start(GameMode::CLASSIC);
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.3f);
  ContactStep(LaserCollider());
  robot->OnTriggerExit2D(LaserCollider());
  // 250 steps of 0.02 s are 5 s, and at one unit in 20 s that adds 0.25 to the 0.3 left.
  FixedSteps(250);  // regrows by 0.25
  float regrown = Height();
  EXPECT_NEAR(regrown, 0.55f, 1e-3f);
  robot->OnTriggerEnter2D(LaserCollider());
  // A line at 0.95 lies below the regrown torso's lower edge at 0.55, so there is nothing for it
  // to burn.
  BurnTo(0.95f);  // the new contact only grazes the torso's lower edge
  ContactStep(LaserCollider());
  EXPECT_NEAR(Height(), regrown, 1e-5f) << "the burn starts from the torso as it is";
}

TEST_F(RobotHazardsTest, ALaserAboveTheTorsoBurnsItToNothingNeverBelow) {
  Start(GameMode::CLASSIC);
  robot->OnTriggerEnter2D(LaserCollider());
  // A negative height puts the line half a unit above the torso's top; the burn has to stop at 0
  // instead of turning the scale negative.
  BurnTo(-0.5f);
  ContactStep(LaserCollider());
  EXPECT_FLOAT_EQ(Height(), 0);
  EXPECT_FLOAT_EQ(Part("Torso").localScale.y, 0);
  EXPECT_FLOAT_EQ(robot->oldDiffY, 0);
}

TEST_F(RobotHazardsTest, SlowMotionFollowsTheContactInEveryMode) {
  for (ModeFactor m : MODES) {
    SCOPED_TRACE(GameModeName(m.mode));
    Load();
    Start(m.mode);
    robot->OnTriggerEnter2D(LaserCollider());
    // Just a graze: 0.98 is far above the largest share of 0.35, so neither the offer nor the loss
    // disturbs the time settings.
    BurnTo(0.98f);
    ContactStep(LaserCollider());
    EXPECT_FLOAT_EQ(Time::TimeScale(), m.slow);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP * m.slow);
    // A second report must start from the normal step again. Slowing the slowed step would give
    // 0.0033 x 0.165, about 0.0005 s in classic.
    ContactStep(LaserCollider());
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP * m.slow) << "never slowed twice over";
    robot->OnTriggerExit2D(LaserCollider());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
    EXPECT_FALSE(robot->slowMotionActive);
    EXPECT_FALSE(robot->sparkles->emitting);
  }
}

TEST_F(RobotHazardsTest, StoppedTimeStaysStoppedButLeavingRestoresTheStep) {
  Start(GameMode::CLASSIC);
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.9f);
  ContactStep(LaserCollider());
  Time::SetTimeScale(0);  // a pause or the continue offer
  // Reported directly, without a physics step, as time is standing still.
  robot->OnTriggerStay2D(LaserCollider());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0) << "slow motion is not asked for while time stands";
  robot->OnTriggerExit2D(LaserCollider());
  // Leaving must not set stopped time going, which would end a pause; the physics step is put back
  // all the same.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP) << "no slowed step outlives its contact";
}

TEST_F(RobotHazardsTest, OutOfTheLaserTheTorsoRegrowsOneUnitInTwentySeconds) {
  Start(GameMode::CLASSIC);
  robot->torsoCurrentHeight = 0.5f;
  RunFor(5);
  // Five of the twenty seconds add a quarter: 0.5 + 0.25 = 0.75.
  EXPECT_NEAR(Height(), 0.75f, 0.002f);
  EXPECT_NEAR(Part("Torso").localScale.y, Height(), 1e-5f);
  // The 10.1 s in total would give 1.005, so this also shows that regrowth stops at the full
  // height.
  RunFor(5.1);
  EXPECT_FLOAT_EQ(Height(), robot->torsoInitialHeight) << "whole after 10 s, and no taller";
  EXPECT_FALSE(robot->regenActive);
}

TEST_F(RobotHazardsTest, OnTheWallsAnyBurningTouchCutsLooseButOnlyTheLaserSetsUpright) {
  for (bool byLaser : {false, true}) {
    SCOPED_TRACE(byLaser ? "the laser" : "a wall laser");
    Load();
    Start(GameMode::TRUE_FALSE);
    GameObject* wall = Engine::Current().Instantiate(*engine.FindTemplate("PlatformTrue"), {-2.35f, 5, 0}, 90);
    robot->SetTarget(wall, true);
    // Tilted so that being set upright can be seen: the laser turns the robot back to 0, a wall
    // laser leaves the 30 degrees.
    robot->gameObject->SetRotation(30);
    BoxCollider2D& other = byLaser ? LaserCollider() : *wall->FindChild("TrueFalseLaser/Sprite")->GetComponent<BoxCollider2D>();
    robot->OnTriggerEnter2D(other);
    EXPECT_FALSE(robot->target);
    EXPECT_TRUE(robot->fallingDueToPlatformCut);
    EXPECT_FALSE(robot->joint->enabled);
    EXPECT_TRUE(robot->colliding);
    EXPECT_FLOAT_EQ(robot->gameObject->Rotation(), byLaser ? 0 : 30);
  }
}

TEST_F(RobotHazardsTest, EnteringTheLaserSetsTheModesPose) {
  Start(GameMode::MULTIPLE_CHOICE);
  robot->OnTriggerEnter2D(LaserCollider());
  EXPECT_FALSE(robot->animator->enabled);
  EXPECT_FLOAT_EQ(Part("Arm1").localRotation, 37);
  EXPECT_FLOAT_EQ(Part("Arm2").localRotation, -37);
  Load();
  Start(GameMode::CLASSIC);
  // Switched off by hand, so finding it on afterwards proves that the contact did it.
  robot->animator->enabled = false;
  robot->OnTriggerEnter2D(LaserCollider());
  EXPECT_TRUE(robot->animator->enabled);
}

TEST_F(RobotHazardsTest, TheOfferComesOnceAtTheModesShareAndTheHeadOnlyFliesAfterIt) {
  for (ModeFactor m : MODES) {
    SCOPED_TRACE(GameModeName(m.mode));
    Load();
    Start(m.mode);
    // The heights are written directly here, and the flag stands for a lasting contact, during
    // which the torso does not regrow.
    robot->colliding = true;
    // A little above the share, so three steps pass without an offer.
    robot->torsoCurrentHeight = m.offer + 0.005f;
    FixedSteps(3);
    EXPECT_FALSE(robot->askedToContinue);
    // This is below the loss line as well, yet the first step may only make the offer; the loss
    // has to wait for the next one.
    robot->torsoCurrentHeight = 0.05f;  // far below both shares at once
    FixedSteps(1);
    EXPECT_TRUE(robot->askedToContinue);
    EXPECT_FALSE(robot->headFlying) << "the step of the offer cannot lose the run";
    FixedSteps(1);
    EXPECT_TRUE(robot->headFlying);
    EXPECT_FLOAT_EQ(Height(), 0);
  }
}

// The offer is decided on the torso that this step's burn left, and once time stands no later report of the
// same step burns any further: the continue never finds the torso already past the loss line.
TEST_F(RobotHazardsTest, TheOfferComesInTheStepWhoseBurnCrossesTheShareAndStoppedTimeBurnsNoMore) {
  for (ModeFactor m : MODES) {
    SCOPED_TRACE(GameModeName(m.mode));
    Load();
    Start(m.mode);
    robot->OnTriggerEnter2D(LaserCollider());
    // Both burns lie 0.02 from the share: in classic 0.16 brings no offer and 0.12 does, still
    // above the loss line at 0.11.
    BurnTo(m.offer + 0.02f);
    ContactStep(LaserCollider());
    EXPECT_FALSE(robot->askedToContinue);
    BurnTo(m.offer - 0.02f);
    ContactStep(LaserCollider());
    EXPECT_TRUE(robot->askedToContinue) << "decided on the torso just burnt";
    Time::SetTimeScale(0);  // what the offer does
    BurnTo(0.02f);
    // The line now stands at 0.02, so a burn here would take the torso past the loss line before
    // the player could answer the offer.
    robot->OnTriggerStay2D(LaserCollider());  // a later report of the same physics step
    EXPECT_NEAR(Height(), m.offer - 0.02f, 1e-5f);
    EXPECT_FALSE(robot->headFlying);
    // Time goes on again, so the next mode does not begin with stopped time.
    Time::SetTimeScale(1);
  }
}

// Fresh from a continue the robot keeps its wall: a contact met while immune cuts it loose only once it burns.
TEST_F(RobotHazardsTest, AContactMetWhileImmuneCutsLooseOnlyWhenItStartsToBurn) {
  Start(GameMode::TRUE_FALSE);
  GameObject* wall = Engine::Current().Instantiate(*engine.FindTemplate("PlatformTrue"), {-2.35f, 5, 0}, 90);
  robot->SetTarget(wall, true);
  // A heal halves the torso even when it was whole and makes the robot immune, which is the state
  // right after a continue.
  robot->Heal();
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.3f);
  ContactStep(LaserCollider());
  EXPECT_EQ(robot->target.get(), wall) << "still hangs from its wall";
  EXPECT_TRUE(robot->joint->enabled);
  EXPECT_FLOAT_EQ(Height(), robot->torsoInitialHeight * 0.5f);
  // Ends the immunity at once instead of waiting for it to run out.
  robot->DisableImmunity();
  // No second enter report arrives for a contact that goes on, so the stay report has to cut the
  // robot loose.
  ContactStep(LaserCollider());
  EXPECT_FALSE(robot->target);
  EXPECT_TRUE(robot->fallingDueToPlatformCut);
  EXPECT_NEAR(Height(), 0.3f, 1e-5f);
}

TEST_F(RobotHazardsTest, AWallLaserBurnsDownToItsOwnCentreLine) {
  Start(GameMode::CLASSIC);
  BoxCollider2D& strip = MakeDefaultStrip();
  float top = Part("Torso").Position().y;
  strip.gameObject->SetPosition({0, top - 0.6f, 0});
  // If the burn were measured at the laser instead of the touching strip, the torso would shrink
  // to nothing here.
  laser->gameObject->SetPosition({0, top + 3, 0});  // the laser itself far above the robot
  robot->OnTriggerEnter2D(strip);
  ContactStep(strip);
  EXPECT_NEAR(Height(), 0.6f, 1e-5f);
}

TEST_F(RobotHazardsTest, BetweenElevenPercentAndTheShareNothingIsLostAfterTheOffer) {
  Start(GameMode::TRUE_FALSE);
  robot->colliding = true;
  // Under the true/false share of 0.35, so a single step uses up the offer.
  robot->torsoCurrentHeight = 0.3f;
  FixedSteps(1);
  ASSERT_TRUE(robot->askedToContinue);
  // Just above the loss line of 0.11: twenty steps change nothing.
  robot->torsoCurrentHeight = 0.115f;
  FixedSteps(20);
  EXPECT_FALSE(robot->headFlying);
  robot->immuneToLaser = true;
  robot->torsoCurrentHeight = 0.05f;
  FixedSteps(20);
  EXPECT_FALSE(robot->headFlying) << "an immune robot cannot lose";
  robot->immuneToLaser = false;
  // The height has stayed at 0.05; the end of the immunity alone is what loses the run.
  FixedSteps(1);
  EXPECT_TRUE(robot->headFlying);
}

TEST_F(RobotHazardsTest, TheHeadFliesOffFasterAndFasterAndTheRunEndsLater) {
  Start(GameMode::CLASSIC);
  // Switched on so that the loss can be seen to switch it off.
  laser->enabled = true;
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.05f);
  // The offer is marked as already made; otherwise this burn would bring the offer and not the
  // loss.
  robot->askedToContinue = true;
  ContactStep(LaserCollider());
  ASSERT_TRUE(robot->headFlying) << "lost in the very step whose burn crossed the line";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "slow motion ends with the head";
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
  EXPECT_FALSE(laser->enabled) << "the laser stops where it is";
  EXPECT_FALSE(robot->blurEffect->gameObject->ActiveSelf());
  EXPECT_FALSE(robot->sparkles->emitting);
  // The end of the run is scheduled, not called at once, which leaves time for the head's flight.
  EXPECT_TRUE(robot->IsInvoking("GameOver"));
  EXPECT_EQ(Part("Arm1").localScale.y < 1, true) << "the arms fold away too";
  robot->OnTriggerStay2D(LaserCollider());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "no slow motion once the head is off";
  FixedSteps(50);
  // The speed grows by 5 units per second each second, and 50 steps make one second.
  EXPECT_NEAR(robot->headFlySpeed, 5, 1e-3f) << "5 units per second after one second";
  EXPECT_NEAR(robot->headRotateSpeed, -15, 1e-3f) << "15 degrees per second, clockwise";
  GameObject* head = robot->head.get();
  // Once it has left the robot, the head's position no longer follows the robot's.
  EXPECT_FALSE(head->IsDescendantOf(*robot->gameObject)) << "the head left the robot";
  float rotation = head->Rotation();
  Vector3 at = head->Position();
  Vector3 up = head->Up();
  // The step raises the speed first and moves the head with the raised value: from 5 to 5.1, so
  // 5.1 x 0.02 = 0.102 units.
  float speed = robot->headFlySpeed + STEP * 5;
  FixedSteps(1);
  // The turn too uses the speed already raised in this step, which is why the field is read after
  // it.
  EXPECT_NEAR(SignedAngle(head->Rotation() - rotation), STEP * (robot->headRotateSpeed), 1e-4f);
  // Place and up axis were read before the step: the head moves along the direction it had and
  // turns afterwards.
  ExpectNear(head->Position(), at + up * (speed * STEP), 1e-4f, "moves along its own up axis");
}

TEST_F(RobotHazardsTest, AContactEndingInTheStepOfTheHeadFlightLeavesTimeAsItWas) {
  Start(GameMode::MULTIPLE_CHOICE);
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.05f);
  robot->askedToContinue = true;
  ContactStep(LaserCollider());
  FixedSteps(1);
  // The head flight has already put time back to normal, so this late exit must neither slow it
  // nor restore it a second time.
  robot->OnTriggerExit2D(LaserCollider());
  FixedSteps(5);
  EXPECT_TRUE(robot->headFlying);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
}

TEST_F(RobotHazardsTest, AHealGivesHalfATorsoAndAShortImmunity) {
  Start(GameMode::TRUE_FALSE);
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.2f);
  ContactStep(LaserCollider());
  // Tilted so that the heal can be seen to set the robot upright.
  robot->gameObject->SetRotation(25);
  robot->Heal();
  EXPECT_FLOAT_EQ(Height(), robot->torsoInitialHeight * 0.5f);
  EXPECT_FLOAT_EQ(Part("Torso").localScale.y, 0.5f) << "picture and collider show the heal at once";
  EXPECT_FLOAT_EQ(robot->gameObject->Rotation(), 0);
  EXPECT_TRUE(robot->immuneToLaser);
  EXPECT_FALSE(robot->fallingDueToPlatformCut);
  // Far below the healed 0.5, so a burn despite the immunity could not be missed.
  BurnTo(0.1f);
  ContactStep(LaserCollider());
  EXPECT_FLOAT_EQ(Height(), robot->torsoInitialHeight * 0.5f) << "immune: the laser waits";
  // The immunity runs out by itself within this time; nothing else here ends it.
  RunFor(0.76);
  EXPECT_FALSE(robot->immuneToLaser);
}

TEST_F(RobotHazardsTest, AfterAHealInsideALastingContactTheBurnGoesOnFromHalfHeight) {
  Start(GameMode::TRUE_FALSE);
  robot->OnTriggerEnter2D(LaserCollider());
  BurnTo(0.2f);
  ContactStep(LaserCollider());
  robot->Heal();
  RunFor(0.8);  // immunity over, still in the same contact
  // The line asks for 0.8, which is above the healed 0.5, so nothing burns. If the depth of the
  // earlier burn were still remembered, the torso would drop back to 0.2.
  BurnTo(0.8f);
  ContactStep(LaserCollider());
  EXPECT_FLOAT_EQ(Height(), robot->torsoInitialHeight * 0.5f) << "the heal is not undone by the old depth";
}

TEST_F(RobotHazardsTest, AFloatingTextRisesAboveTheHead) {
  // Off centre, so the check for x = 0 shows that the text takes its height from the head but not
  // its side position.
  robot->gameObject->SetPosition({1.3f, 6, 0});
  robot->SpawnFloatingText("+8");
  auto texts = Scene::FindObjectsOfType<FloatingText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0]->gameObject->Position().y, Part("Head").Position().y + 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(texts[0]->gameObject->Position().x, 0);
  EXPECT_EQ(texts[0]->textMesh->text, "+8");
}

TEST_F(RobotHazardsTest, ClearSparklesRemovesTheFlyingSparks) {
  Start(GameMode::CLASSIC);
  robot->sparkles->Play();
  RunFor(0.3);
  // Without sparks in the air the check after ClearSparkles would prove nothing.
  ASSERT_FALSE(robot->sparkles->Particles().empty());
  robot->ClearSparkles();
  EXPECT_TRUE(robot->sparkles->Particles().empty());
}

}  // namespace
