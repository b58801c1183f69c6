// Holds and jumps: where the ropes hook, where the joint pulls, the shot at the laser, uprighting and the legs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "robot_world.h"

namespace {

using robot_world::ExpectNear;
using robot_world::RobotWorldTest;

// Rope points carry z = 1 while the robot's parts and its targets stand at z = 0, so expected rope
// points add this and arm directions take it off again.
constexpr Vector3 DEPTH{0, 0, 1};

class RobotLocomotionTest : public RobotWorldTest {
 protected:
  // Stands a wall 2.35 to the left or right of the middle at height 5. The turn by 90 degrees
  // carries the collider's local y offset onto world x, which the hook checks depend on.
  GameObject* MakeWall(bool left) {
    const char* name = left ? "PlatformTrue" : "PlatformFalse";
    return Engine::Current().Instantiate(*engine.FindTemplate(name), {left ? -2.35f : 2.35f, 5, 0}, 90);
  }
  // Point 1 is the hooked end and point 0 the hand. A rope that has been let go reads as the zero
  // vector here, which is how the tests recognise it.
  Vector3 RopeEnd(int k) const { return Rope(k).positions[1]; }
  // Lifts the joint's 2D target to z = 0 so that it can be compared as a Vector3, without the
  // depth the ropes have.
  Vector3 Joint() const { return {robot->joint->target.x, robot->joint->target.y, 0}; }
};

TEST_F(RobotLocomotionTest, ClassicRopesHookOnTheBoxTopEdge) {
  robot->StartGame(true, GameMode::CLASSIC);
  GameObject* box = MakeBox({0.5f, 3, 0}, {2, 1});
  robot->SetTarget(box, false);
  FixedSteps(2);  // a rope starts where its hand was when the step began
  // Offsets from the box's centre: half its height of 1 up, the arms at half its width of 2 to
  // either side and the legs 0.3 from the middle.
  const Vector3 hooks[4] = {{-1, 0.5f, 0}, {1, 0.5f, 0}, {-0.3f, 0.5f, 0}, {0.3f, 0.5f, 0}};
  for (int k = 0; k < 4; ++k) {
    ExpectNear(RopeEnd(k), box->Position() + hooks[k] + DEPTH, 1e-5f, "rope " + std::to_string(k));
    ExpectNear(Rope(k).positions[0], robot->ropeSpawners[k]->Position() + DEPTH, 1e-5f, "rope start");
  }
}

TEST_F(RobotLocomotionTest, AScaledBoxSpreadsTheHooksWithItsScale) {
  robot->StartGame(true, GameMode::CLASSIC);
  GameObject* box = MakeBox({0, 3, 0}, {2, 1});
  box->localScale = {1.5f, 2, 1};
  robot->SetTarget(box, false);
  FixedSteps(1);
  // The unscaled offsets are multiplied by the scale: -1 * 1.5 = -1.5 across and 0.5 * 2 = 1 up.
  // The last leg's 0.3 becomes 0.45 in the same way.
  ExpectNear(RopeEnd(0), box->Position() + Vector3{-1.5f, 1, 0} + DEPTH, 1e-5f, "arm 1 at the scaled corner");
  ExpectNear(RopeEnd(3), box->Position() + Vector3{0.45f, 1, 0} + DEPTH, 1e-5f, "arm 4 near the scaled middle");
}

TEST_F(RobotLocomotionTest, AJumpFirstPullsAboveTheBoxThenRidesItsTop) {
  robot->StartGame(true, GameMode::CLASSIC);
  GameObject* box = MakeBox({1, 6, 0}, {2, 1});
  robot->gameObject->SetPosition({0, 5, 0});
  robot->SetTarget(box, false);
  FixedSteps(1);
  EXPECT_TRUE(robot->joint->enabled);
  EXPECT_FLOAT_EQ(robot->joint->frequency, 1.5f);
  // The robot at 5 is below the box's centre at 6, so the pull goes to 6 + 1.5 = 7.5, clear of the
  // top edge at 6.5.
  ExpectNear(Joint(), {1, 7.5f, 0}, 1e-5f, "1.5 above the centre while the robot is below");
  EXPECT_FALSE(robot->animator->enabled);
  // 6.61 lies just past the switch at 6 + 0.6, where the pull drops from above the box to its top
  // edge.
  robot->gameObject->SetPosition({1, 6.61f, 0});
  FixedSteps(1);
  ExpectNear(Joint(), {1, 6.5f, 0}, 1e-5f, "the top centre once 0.6 above the centre");
  box->SetPosition({1, 5, 0});  // the box falls on
  robot->gameObject->SetPosition({1, 6.2f, 0});
  FixedSteps(1);
  ExpectNear(Joint(), {1, 5.5f, 0}, 1e-5f, "follows the falling box");
}

TEST_F(RobotLocomotionTest, ABoxDestroyedUnderTheRobotLeavesRopesAndJointAsTheyWere) {
  robot->StartGame(true, GameMode::CLASSIC);
  GameObject* box = MakeBox({0, 4, 0}, {2, 1});
  robot->SetTarget(box, false);
  robot->gameObject->SetPosition({0, 5, 0});
  FixedSteps(2);
  Vector3 ropeEnd = RopeEnd(0);
  Vector3 pull = Joint();
  Scene::Destroy(box);
  engine.RunFrame();
  EXPECT_FALSE(robot->target) << "the target reads empty";
  // Moves the robot so that a pull or rope worked out afresh from its position would show up as a
  // change.
  robot->gameObject->SetPosition({0.5f, 4, 0});
  FixedSteps(5);
  EXPECT_EQ(RopeEnd(0), ropeEnd);
  ExpectNear(Joint(), pull, 0, "the joint keeps its last target");
}

TEST_F(RobotLocomotionTest, WallHooksSitInARowAndSlideDown) {
  struct Case {
    bool left;
    // Heights above the wall's centre, by rope. The right wall swaps the values within each pair,
    // so the arms and the legs mirror those on the left.
    float heights[4];
  };
  for (Case c : {Case{true, {4.5f, 2.5f, 2, 0.5f}}, Case{false, {2.5f, 4.5f, 0.5f, 2}}}) {
    SCOPED_TRACE(c.left ? "left wall" : "right wall");
    Load();
    robot->StartGame(true, GameMode::TRUE_FALSE);
    GameObject* wall = MakeWall(c.left);
    robot->SetTarget(wall, c.left);
    FixedSteps(1);
    // The platform stands turned by 90 degrees: its collider's local y offset lies along world -x.
    float x = wall->Position().x - wall->localScale.y * wall->GetComponent<BoxCollider2D>()->offset.y;
    EXPECT_LT(std::fabs(x), std::fabs(wall->Position().x)) << "the hooks sit on the wall's inner side";
    for (int k = 0; k < 4; ++k)
      ExpectNear(RopeEnd(k), Vector3{x, 5 + c.heights[k], 1}, 1e-4f, "hook " + std::to_string(k));
    // The mean of the four heights is (4.5 + 2.5 + 2 + 0.5) / 4 = 2.375 on both walls, since
    // swapping within pairs keeps the sum.
    ExpectNear(Joint(), {x, 5 + 2.375f - robot->torsoInitialHeight, 0}, 1e-4f,
               "one torso below the middle of the hooks, before this step's slide");
    FixedSteps(499);  // 10 s in all
    // The first step places the hooks unslid, so only 499 of the 500 steps lower them: 0.35 * 9.98
    // = 3.493. The first hook on the left wall ends near 6.007.
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(RopeEnd(k).y, 5 + c.heights[k] - 0.35f * (10 - STEP), 1e-3f) << "hook " << k << " slid down";
    robot->SetTarget(wall, c.left);
    FixedSteps(1);
    EXPECT_NEAR(RopeEnd(0).y, 5 + c.heights[0], 1e-4f) << "an answer puts the hooks back up";
  }
}

TEST_F(RobotLocomotionTest, OnTheLeftWallTheDampingSwingsAndOnTheRightItStaysOne) {
  robot->StartGame(true, GameMode::TRUE_FALSE);
  robot->SetTarget(MakeWall(true), true);
  // Both start outside the expected range of 0.6 to 1.2, so the first sample replaces them.
  float low = 10, high = 0;
  for (int i = 0; i < 300; ++i) {
    FixedSteps(1);
    low = std::min(low, robot->joint->dampingRatio);
    high = std::max(high, robot->joint->dampingRatio);
    // The timer may pass 1 in either direction by one step before it turns back.
    EXPECT_LE(std::fabs(robot->dampingTimer), 1 + STEP + 1e-5f);
  }
  EXPECT_NEAR(low, 0.6f, 0.02f);
  EXPECT_NEAR(high, 1.2f, 1e-4f);
  robot->SetTarget(MakeWall(false), false);
  for (int i = 0; i < 100; ++i) {
    FixedSteps(1);
    EXPECT_FLOAT_EQ(robot->joint->dampingRatio, 1);
  }
}

TEST_F(RobotLocomotionTest, TheShotHooksTwoRopesOnTheLaserForAFifthOfASecond) {
  robot->StartGame(true, GameMode::MULTIPLE_CHOICE);
  float width = laser->gameObject->localScale.x * LaserCollider().size.x;
  // The hook positions are random, so many shots are needed to test their bounds.
  for (int shot = 0; shot < 200; ++shot) {
    robot->ShootLaser(laser->gameObject);
    EXPECT_LE(std::fabs(robot->randomLaserTargetX1), 0.28f);
    EXPECT_LE(std::fabs(robot->randomLaserTargetX2 - robot->randomLaserTargetX1), 0.2f + 1e-6f);
    FixedSteps(1);
    for (int k = 0; k < 2; ++k) {
      float across = RopeEnd(k).x - laser->gameObject->Position().x;
      // The first hook lies within 0.28 of the middle and the second within 0.2 of the first, so
      // neither is further out than 0.48 of the laser's width.
      EXPECT_LE(std::fabs(across), 0.48f * width + 1e-4f);
    }
  }
  EXPECT_FLOAT_EQ(RopeEnd(2).x, 0) << "the legs shoot no rope";
  FixedSteps(8);  // 0.18 s in all
  EXPECT_NE(RopeEnd(0), Vector3{});
  // Twelve steps since the last shot make 0.24 s, past the 0.2 s limit that nine steps, 0.18 s,
  // had not reached.
  FixedSteps(3);
  EXPECT_EQ(RopeEnd(0), Vector3{}) << "the ropes vanish after 0.2 s";
  EXPECT_EQ(RopeEnd(1), Vector3{});
  EXPECT_FALSE(robot->target);
  EXPECT_TRUE(robot->animator->enabled) << "a whole robot takes up its animation again";
}

TEST_F(RobotLocomotionTest, AShotEndingWithABurntTorsoKeepsTheAnimationOff) {
  robot->StartGame(true, GameMode::MULTIPLE_CHOICE);
  // Still above the 0.93 at which the legs fold, so even a slight burn keeps the animation off.
  robot->torsoCurrentHeight = 0.95f;
  robot->colliding = true;  // no regrowth during the shot
  robot->ShootLaser(laser->gameObject);
  FixedSteps(12);
  EXPECT_FALSE(robot->target);
  EXPECT_FALSE(robot->animator->enabled);
}

TEST_F(RobotLocomotionTest, CuttingLooseDropsEverything) {
  robot->StartGame(true, GameMode::TRUE_FALSE);
  robot->SetTarget(MakeWall(true), true);
  FixedSteps(3);
  robot->CutPlatformConnection();
  EXPECT_FALSE(robot->target);
  EXPECT_TRUE(robot->fallingDueToPlatformCut);
  EXPECT_FALSE(robot->joint->enabled);
  EXPECT_TRUE(robot->animator->enabled);
  EXPECT_EQ(robot->animator->GetInteger("GameMode"), 0);
  // Read straight after the cut with no step between, so gravity has not yet changed the speed the
  // cut set.
  EXPECT_FLOAT_EQ(robot->body->velocity.y, -2);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(RopeEnd(k), Vector3{}) << "rope " << k;
}

TEST_F(RobotLocomotionTest, EachArmPointsItsUpAxisAtItsHook) {
  robot->StartGame(true, GameMode::CLASSIC);
  GameObject* box = MakeBox({1.2f, 7, 0}, {2, 1});
  robot->SetTarget(box, false);
  FixedSteps(1);
  for (int k = 0; k < 4; ++k) {
    GameObject& arm = *robot->arms[k];
    Vector3 toHook = RopeEnd(k) - DEPTH - arm.Position();
    Vector3 up = arm.Up();
    float cross = up.x * toHook.y - up.y * toHook.x;
    // Divided by the length, the cross product is the sine of the angle between the arm and its
    // hook line. It is also zero for an arm pointing directly away, which the dot product below
    // rules out.
    EXPECT_NEAR(cross / toHook.Length(), 0, 1e-4f) << "arm " << k;
    EXPECT_GT(up.x * toHook.x + up.y * toHook.y, 0) << "arm " << k;
  }
}

TEST_F(RobotLocomotionTest, TheRobotTurnsUprightAtItsModesRate) {
  struct Case {
    GameMode mode;
    bool left;
    bool cut;
    float rate;
  };
  // The flags are set directly, without a wall: in the true-false mode the left side turns at 80
  // degrees a second and the right at 121, while a cut gives 90 even with the left side set.
  for (Case c : {Case{GameMode::CLASSIC, false, false, 80}, Case{GameMode::TRUE_FALSE, true, false, 80},
                 Case{GameMode::TRUE_FALSE, false, false, 121}, Case{GameMode::TRUE_FALSE, true, true, 90}}) {
    SCOPED_TRACE(std::string(GameModeName(c.mode)) + " rate " + std::to_string(c.rate));
    Load();
    robot->StartGame(true, c.mode);
    robot->leftSide = c.left;
    robot->fallingDueToPlatformCut = c.cut;
    robot->gameObject->SetRotation(40);
    FixedSteps(10);
    // Ten steps last 0.2 s, so a rate of 80 turns 40 into 24 and a rate of 121 turns it into 15.8.
    EXPECT_NEAR(robot->gameObject->Rotation(), 40 - 10 * STEP * c.rate, 1e-3f);
    // Even the slowest rate turns 1.6 degrees in a step, more than the 1 degree left, so the turn
    // has to stop at zero.
    robot->gameObject->SetRotation(-1);
    FixedSteps(1);
    EXPECT_NEAR(robot->gameObject->Rotation(), 0, 1e-5f) << "never turns past upright";
  }
}

TEST_F(RobotLocomotionTest, OnlyAStrongTiltStopsTheSpin) {
  robot->StartGame(true, GameMode::CLASSIC);
  // 70 and 80 lie on either side of the limit of 75 in both directions, and 200 is a strong tilt
  // given beyond half a turn.
  for (float tilt : {80.0f, -80.0f, 70.0f, -70.0f, 200.0f}) {
    robot->gameObject->SetRotation(tilt);
    robot->body->angularVelocity = 45;
    FixedSteps(1);
    bool stopped = std::fabs(SignedAngle(tilt)) > 75;
    EXPECT_FLOAT_EQ(robot->body->angularVelocity, stopped ? 0 : 45) << "tilt " << tilt;
  }
}

TEST_F(RobotLocomotionTest, BelowNinetyThreePercentTheLegsFoldAndTheirRopesVanish) {
  robot->StartGame(true, GameMode::CLASSIC);
  robot->SetTarget(MakeBox({0, 4, 0}, {2, 1}), false);
  robot->colliding = true;  // held burnt: no regrowth
  robot->torsoCurrentHeight = 0.92f;
  FixedSteps(4);  // 0.08 s: not yet folded
  EXPECT_GT(Part("Arm3").localScale.y, 0);
  // The fifth step reaches 0.1 s, past the fold time of about 0.083 s that four steps fell short
  // of.
  FixedSteps(1);  // past 1/12 s
  EXPECT_EQ(Part("Arm3").localScale, (Vector3{1, 0, 1}));
  EXPECT_EQ(Part("Arm4").localScale, (Vector3{1, 0, 1}));
  EXPECT_FALSE(Rope(2).enabled);
  EXPECT_FALSE(Rope(3).enabled);
  EXPECT_TRUE(Rope(0).enabled);
  // Exactly 0.93 unfolds the legs again: only a height below it counts as burnt away.
  robot->torsoCurrentHeight = 0.93f;
  FixedSteps(5);
  EXPECT_EQ(Part("Arm3").localScale, (Vector3{1, 1, 1}));
  EXPECT_TRUE(Rope(2).enabled);
  EXPECT_TRUE(Rope(3).enabled);
}

TEST_F(RobotLocomotionTest, TheLegsRiseWithTheBurntTorsosLowerEdge) {
  robot->StartGame(true, GameMode::CLASSIC);
  // Contact with the laser holds back regrowth, so the height set below is still the same when the
  // step uses it.
  robot->colliding = true;
  float fullY = Part("Arm3").localPosition.y;
  robot->torsoCurrentHeight = robot->torsoInitialHeight / 2;
  FixedSteps(1);
  // The legs rise by the height lost, here half of the full torso.
  EXPECT_NEAR(Part("Arm3").localPosition.y - fullY, robot->torsoInitialHeight / 2, 1e-5f);
  EXPECT_NEAR(Part("Arm4").localPosition.y - fullY, robot->torsoInitialHeight / 2, 1e-5f);
  // The torso reaches down from its own origin, so its lower edge is at minus its height, and the
  // sparkles sit 0.1 above that edge.
  EXPECT_NEAR(Part("Torso/Sparkles").localPosition.y, 0.1f - robot->torsoCurrentHeight, 1e-5f);
}

TEST_F(RobotLocomotionTest, InMultipleChoiceTheSeatStaysUnderTheTorso) {
  robot->StartGame(true, GameMode::MULTIPLE_CHOICE);
  robot->colliding = true;
  for (float height : {1.0f, 0.6f, 0.25f}) {
    robot->torsoCurrentHeight = height;
    FixedSteps(1);
    // The seat's position is its centre, so it lies half its own height below the torso's lower
    // edge. Both positions are read after the step, so any movement of the whole robot cancels
    // out.
    float underTorso = Part("Torso").Position().y - height - robot->seatHalfHeight;
    EXPECT_NEAR(Part("Seat").Position().y, underTorso, 1e-5f) << "torso " << height;
  }
}

}  // namespace
