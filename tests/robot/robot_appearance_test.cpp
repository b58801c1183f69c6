// The robot's colour sets, its ghost's pictures and pose feed, and what a run's start does to it.
#include <gtest/gtest.h>

#include <string>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/sprite_renderer.h"
#include "presentation/blur_effect.h"
#include "robot_world.h"

namespace {

using robot_world::ExpectNear;
using robot_world::RobotWorldTest;

// Checks how the robot looks and how its ghost, the copy of its parts under Effect, keeps up with
// it. An organ's number is used throughout as an index: 0 is the torso, 1 the head and 2 to 5 the
// arms, in the order of this table and of the Organ values. The tests set colours or take pose
// snapshots on the robot and compare its parts with the ghost's parts of the same name. Others
// start a run in each mode, or reload the scene in slow motion, and check the state left behind.
constexpr const char* ORGAN_PATHS[6] = {"Torso", "Head", "Arm1", "Arm2", "Arm3", "Arm4"};

class RobotAppearanceTest : public RobotWorldTest {
 protected:
  // Returns a reference into the live renderer, so a later colour change shows through it.
  const Sprite& Picture(int organ) const { return Part(ORGAN_PATHS[organ]).GetComponent<SpriteRenderer>()->sprite; }
  const Sprite& Ghost(int organ) const {
    return Part((std::string("Effect/") + ORGAN_PATHS[organ]).c_str()).GetComponent<SpriteRenderer>()->sprite;
  }
  // Names one picture of a sheet, as in "robot_arm#4"; the four arms share the part name "arm".
  static std::string Set(const char* part, int k) { return std::string("robot_") + part + "#" + std::to_string(k); }
};

TEST_F(RobotAppearanceTest, EachOrganWearsItsOwnSetAndTheGhostFollowsAtOnce) {
  // Six different colours, so a picture that ends up on the wrong organ cannot pass unnoticed.
  const int colours[6] = {3, 7, 1, 9, 0, 5};
  for (int organ = 0; organ < 6; ++organ) robot->SetOrganSprite(static_cast<Organ>(organ), colours[organ]);
  EXPECT_EQ(Picture(0).name, Set("torso", 3));
  EXPECT_EQ(Picture(1).name, Set("head", 7));
  for (int organ = 0; organ < 6; ++organ) {
    const char* part = organ == 0 ? "torso" : organ == 1 ? "head" : "arm";
    EXPECT_EQ(Picture(organ).name, Set(part, colours[organ])) << ORGAN_PATHS[organ];
    EXPECT_EQ(Ghost(organ).name, Picture(organ).name) << "ghost of " << ORGAN_PATHS[organ];
  }
  // Arms start at organ 2, so rope 0 takes colours[2] = 1 and rope 3 takes colours[5] = 5.
  for (int arm = 0; arm < 4; ++arm)
    EXPECT_EQ(Rope(arm).texture.name, Set("rope", colours[arm + 2])) << "each rope follows its own arm";
}

TEST_F(RobotAppearanceTest, OneSetDressesAllFourArmsAlike) {
  for (int organ = 2; organ < 6; ++organ) robot->SetOrganSprite(static_cast<Organ>(organ), 4);
  for (int organ = 2; organ < 6; ++organ) EXPECT_EQ(Picture(organ).name, "robot_arm#4");
  EXPECT_EQ(Picture(0).name, "robot_torso#0") << "the torso keeps its set";
}

TEST_F(RobotAppearanceTest, AColourSetOutOfRangeIsClampedAndReported) {
  struct Case {
    int given;
    int used;
  };
  // Sets run from 0 to 9. The cases lie just outside and far outside both ends, and each falls
  // back to the nearest end.
  for (Case c : {Case{-1, 0}, Case{-40, 0}, Case{10, 9}, Case{1000, 9}}) {
    // Emptied per case, so an earlier case's warning cannot satisfy this one's check.
    Log::ClearCaptured();
    // ARM_2 is organ 3 and hangs on rope 1, hence the two indices below.
    robot->SetOrganSprite(Organ::ARM_2, c.given);
    EXPECT_EQ(Picture(3).name, Set("arm", c.used)) << "given " << c.given;
    EXPECT_EQ(Rope(1).texture.name, Set("rope", c.used)) << "given " << c.given;
    EXPECT_NE(Log::Captured().find("out of range"), std::string::npos) << "given " << c.given;
  }
}

TEST_F(RobotAppearanceTest, AnOrganValueOutsideTheSixChangesNothing) {
  // The values 6 and -1 are the first ones beyond either end of the part table. Unlike a colour, a
  // bad organ is ignored, not clamped.
  robot->SetOrganSprite(static_cast<Organ>(6), 3);
  robot->SetOrganSprite(static_cast<Organ>(-1), 3);
  // The last character of a picture's name is its set; a 3 here would mean that one of the calls
  // above reached an organ.
  for (int organ = 0; organ < 6; ++organ) EXPECT_EQ(Picture(organ).name.back(), '0') << ORGAN_PATHS[organ];
}

TEST_F(RobotAppearanceTest, TheFirstFrameFindsItsPartsAndSetsTheRopeOrder) {
  EXPECT_FLOAT_EQ(robot->torsoInitialHeight, 1) << "the torso's collider is one unit tall";
  EXPECT_FLOAT_EQ(robot->torsoCurrentHeight, robot->torsoInitialHeight);
  EXPECT_FLOAT_EQ(robot->initialFixedDeltaTime, STEP);
  EXPECT_EQ(robot->layerDefault, engine.LayerFromName("Default"));
  EXPECT_TRUE(robot->joint);
  EXPECT_TRUE(robot->body);
  EXPECT_TRUE(robot->blurEffect);
  EXPECT_TRUE(robot->laserCollider);
  ASSERT_TRUE(robot->sparkles);
  EXPECT_FALSE(robot->sparkles->emitting);
  EXPECT_GT(robot->seatHalfHeight, 0);
  // The order falls by one from rope to rope, so the first rope is drawn in front of the others.
  const int orders[4] = {15, 14, 13, 12};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Rope(k).sortingOrder, orders[k]) << "rope " << k;
}

TEST_F(RobotAppearanceTest, AStartDuringSlowMotionRestoresTheConfiguredStep) {
  Time::SetTimeScale(0.165f);
  // The slowed step is 0.02 x 0.165 = 0.0033 s. If the new start took that as its normal step, the
  // whole next run would keep it.
  Time::SetFixedDeltaTime(STEP * 0.165f);
  Load();  // the reload of a restart
  EXPECT_FLOAT_EQ(robot->initialFixedDeltaTime, STEP);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
}

TEST_F(RobotAppearanceTest, SlowSnapshotsPutTheGhostOnTheRobotAtOnce) {
  robot->StartGame(true, GameMode::MULTIPLE_CHOICE);
  // The speed 3 still counts as slow; the next test uses 3.5 to get the delayed ghost.
  for (float speed : {0.0f, 2.5f, 3.0f}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    // A new place per speed, so a ghost left over from the previous round would be seen to lag.
    robot->gameObject->SetPosition({0.3f * speed, 5, 0});
    robot->body->velocity = {0, -speed};
    robot->UpdateOldOrganTransformations();
    for (int organ = 0; organ < 6; ++organ) {
      std::string ghost = std::string("Effect/") + ORGAN_PATHS[organ];
      ExpectNear(Part(ghost.c_str()).Position(), Part(ORGAN_PATHS[organ]).Position(), 1e-5f, ghost);
    }
  }
}

TEST_F(RobotAppearanceTest, FastSnapshotsReachTheGhostTwoStepsLater) {
  robot->StartGame(true, GameMode::CLASSIC);
  robot->body->velocity = {0, -3.5f};
  // The pose at the snapshot, which the ghost must show later although the robot has moved away by
  // then.
  Vector3 before = Part("Torso").Position();
  robot->UpdateOldOrganTransformations();
  robot->gameStarted = false;  // no further snapshots
  ExpectNear(Part("Effect/Torso").Position(), before, 1e-5f, "the ghost sits where the scene put it");
  robot->gameObject->SetPosition({1, 2, 0});  // the robot moves on, and its ghost with it
  RunFor(STEP);
  // The ghost hangs under the robot and was carried along by the move, one unit above the robot's
  // new place.
  ExpectNear(Part("Effect/Torso").Position(), Vector3{1, 3, 0}, 1e-5f, "not handed over after one step");
  // Two further steps and a small margin take the snapshot past its delay. The ghost then goes
  // back to the recorded world position, not to the robot's present one.
  RunFor(2 * STEP + 0.02);
  ExpectNear(Part("Effect/Torso").Position(), before, 1e-5f, "the ghost shows the pose of the snapshot");
}

TEST_F(RobotAppearanceTest, StartGamePlacesTheRobotByMode) {
  struct Case {
    GameMode mode;
    Vector3 position;
    Vector2 velocity;
    bool animatorOn;
    bool wallPicturesDrawn;
  };
  // Classic leaves the robot where it is and gives it a fall of 1.25; the other two modes put it
  // at (0, 5) and leave its velocity alone. True/false also switches the animator and the wall
  // pictures off.
  for (Case c : {Case{GameMode::CLASSIC, {1, 8, 0}, {0, -1.25f}, true, true},
                 Case{GameMode::MULTIPLE_CHOICE, {0, 5, 0}, {0.5f, 0.5f}, true, true},
                 Case{GameMode::TRUE_FALSE, {0, 5, 0}, {0.5f, 0.5f}, false, false}}) {
    SCOPED_TRACE(GameModeName(c.mode));
    // Reloaded per case, because StartGame changes the position, the animator and the pictures
    // that the next case checks.
    Load();
    for (const char* wall : {"Platform-1", "Platform-1/BoxBackground", "Platform-2", "Platform-2/BoxBackground"})
      Part(wall).GetComponent<SpriteRenderer>()->enabled = true;  // as the menu shows them for the wall mode
    // Place and velocity differ from what any mode sets, so a kept value can be told from a newly
    // set one.
    robot->gameObject->SetPosition({1, 8, 0});
    robot->body->velocity = {0.5f, 0.5f};
    robot->StartGame(true, c.mode);
    EXPECT_TRUE(robot->gameStarted);
    EXPECT_EQ(robot->gameMode, c.mode);
    ExpectNear(robot->gameObject->Position(), c.position, 1e-6f, "position");
    EXPECT_FLOAT_EQ(robot->body->velocity.x, c.velocity.x);
    EXPECT_FLOAT_EQ(robot->body->velocity.y, c.velocity.y);
    EXPECT_EQ(robot->animator->enabled, c.animatorOn);
    for (const char* wall : {"Platform-1", "Platform-1/BoxBackground", "Platform-2", "Platform-2/BoxBackground"})
      EXPECT_EQ(Part(wall).GetComponent<SpriteRenderer>()->enabled, c.wallPicturesDrawn) << wall;
    EXPECT_FALSE(Part("RoboCam").GetComponent<Camera>()->enabled);
  }
}

TEST_F(RobotAppearanceTest, WhileAnimatedTheGhostTakesTheRobotsPose) {
  for (int mode : {0, 1, 2}) {
    robot->animator->SetInteger("GameMode", mode);
    RunFor(0.7);
    // Starts at the head: the torso's rotation is not compared.
    for (int organ = 1; organ < 6; ++organ) {
      std::string ghost = std::string("Effect/") + ORGAN_PATHS[organ];
      EXPECT_NEAR(Part(ghost.c_str()).Rotation(), Part(ORGAN_PATHS[organ]).Rotation(), 1e-4f) << ghost << " pose " << mode;
    }
  }
}

TEST_F(RobotAppearanceTest, InTheMenuThePhysicsStepLeavesTheRobotAlone) {
  Vector3 armRotation{0, 0, Part("Arm1").Rotation()};
  FixedSteps(30);
  EXPECT_FLOAT_EQ(Part("Arm1").Rotation(), armRotation.z);
  // A rope point still at zero shows that the physics step has not laid out the ropes before a run
  // starts.
  EXPECT_EQ(Rope(0).positions[1], Vector3{});
}

}  // namespace
