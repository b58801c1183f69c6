// The laser's creep, its fast moves on answers, its floor and its head ceiling, and the wall lasers it carries.
#include "robot/laser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "presentation/floating_text.h"
#include "robot_world.h"

namespace {

using robot_world::RobotWorldTest;

// Drives the laser step by step without running the rest of the scene, so its height after a given
// number of steps can be worked out by hand. SetUp switches the laser on and runs one frame; a
// test then chooses a mode, puts the laser at a height, asks for a move and calls LaserSteps or
// StepsUntilStopped. The robot stays where it is meanwhile, which keeps the head's ceiling fixed.
// At the normal step of 0.02 s a fast move covers 0.1 units a step in multiple choice and 0.04 in
// true/false.
class LaserTest : public RobotWorldTest {
 protected:
  void SetUp() override {
    RobotWorldTest::SetUp();
    laser->enabled = true;
    engine.RunFrame();  // the laser's first frame finds the head
  }

  // Runs the laser's own physics step `n` times at the step in force.
  void LaserSteps(int n) {
    auto& time = engine.Time();
    for (int i = 0; i < n; ++i) {
      // FixedUpdate is called directly here, outside the engine's own loop, so the frame time has
      // to be set to the physics step by hand.
      time.deltaTime = time.fixedDeltaTime;
      laser->FixedUpdate();
    }
  }
  // Steps until the fast move under way ends; returns the game time it took.
  float StepsUntilStopped() {
    int steps = 0;
    // The cap of 10000 steps turns a move that never ends into a failed check instead of a hanging
    // test.
    while (laser->fastMoving && steps < 10000) {
      LaserSteps(1);
      ++steps;
    }
    return steps * Time::FixedDeltaTime();
  }
  void PutLaserAt(float y) { laser->gameObject->SetPosition({0, y, 0}); }
  // A wall platform of a true/false run, made from its template and stood up as the run does.
  GameObject* WallPlatform(const char* name, float x) {
    return Engine::Current().Instantiate(*engine.FindTemplate(name), {x, 5, 0}, 90);
  }
  float LaserY() const { return laser->gameObject->Position().y; }
  float HeadY() const { return Part("Head").Position().y; }
};

TEST_F(LaserTest, InClassicTheLaserNeverMovesWhateverMovesArrive) {
  laser->SetGameMode(GameMode::CLASSIC, nullptr, nullptr);
  PutLaserAt(3);
  for (float y : {1.25f, -0.5f, 4.0f}) {
    laser->ChangeMoveDistanceBy(y);
    LaserSteps(50);
  }
  EXPECT_FLOAT_EQ(LaserY(), 3);
}

TEST_F(LaserTest, InMultipleChoiceItCreepsUpPastTheHead) {
  laser->SetGameMode(GameMode::MULTIPLE_CHOICE, nullptr, nullptr);
  // The creep covers 500 x 0.02 s x 0.15 = 1.5 units, so a start one unit below the head ends half
  // a unit above it.
  PutLaserAt(HeadY() - 1);
  float start = LaserY();
  LaserSteps(500);  // 10 s
  EXPECT_NEAR(LaserY() - start, 1.5f, 1e-3) << "0.15 units per second, and the head does not stop the creep";
  EXPECT_GT(LaserY(), HeadY());
}

// The seconds are the length over the mode's speed: 1.25 / 5 = 0.25 in multiple choice, 3 / 2 =
// 1.5 in true/false.
struct FastMove {
  GameMode mode;
  float distance;
  float seconds;
};

TEST_F(LaserTest, FastMovesLastTheirLengthOverTheModesSpeed) {
  for (FastMove move : {FastMove{GameMode::MULTIPLE_CHOICE, -0.5f, 0.1f}, FastMove{GameMode::MULTIPLE_CHOICE, 1.25f, 0.25f},
                        FastMove{GameMode::TRUE_FALSE, 1, 0.5f}, FastMove{GameMode::TRUE_FALSE, -3, 1.5f}}) {
    SCOPED_TRACE("move " + std::to_string(move.distance));
    GameObject* left = WallPlatform("PlatformTrue", -2.35f);
    GameObject* right = WallPlatform("PlatformFalse", 2.35f);
    laser->SetGameMode(move.mode, left, right);
    // The longest downward move ends at 5.5 - 3 = 2.5, still above the floor at 2, so no limit
    // cuts a move short.
    float start = move.distance < 0 ? 5.5f : 4;  // clear of the floor and of the head
    PutLaserAt(start);
    laser->ChangeMoveDistanceBy(move.distance);
    float took = StepsUntilStopped();
    // Time passes in whole steps, so the measured time may miss the exact one by a step.
    EXPECT_NEAR(took, move.seconds, Time::FixedDeltaTime() + 1e-4);
    // The creep runs on during a fast move in multiple choice: 0.1 s adds 0.015 units, so a move
    // of -0.5 ends near -0.485.
    float creep = move.mode == GameMode::MULTIPLE_CHOICE ? took * Laser::SPEED_SLOW_Y : 0;
    EXPECT_NEAR(LaserY() - start, move.distance + creep, laser->speedFast * Time::FixedDeltaTime() + 1e-4)
        << "a move ends at most one step beyond its length";
  }
}

TEST_F(LaserTest, ANewMoveReplacesTheRestOfTheOneUnderWay) {
  laser->SetGameMode(GameMode::MULTIPLE_CHOICE, nullptr, nullptr);
  PutLaserAt(6);
  laser->ChangeMoveDistanceBy(-1.5f);
  LaserSteps(8);  // 0.16 s
  laser->ChangeMoveDistanceBy(-1.5f);
  float took = 0.16f + StepsUntilStopped();
  float creep = took * Laser::SPEED_SLOW_Y;
  // The first move gets 0.16 x 5 = 0.8 units down before the second one starts its own 1.5.
  // Together that is 2.3, less about 0.07 of creep; had the moves added up, it would be 3.
  EXPECT_NEAR(6 - LaserY(), 0.16f * 5 + 1.5f - creep, 0.11f) << "about 2.25 units down, not 3";
}

// A continue's push in true/false: a wrong answer 0.2 s later adds its metre to what is left of the push
// instead of wiping it out, and a later push replaces an earlier one as answers' moves do.
TEST_F(LaserTest, AnAnswerDuringTheContinuesPushAddsToItRatherThanUndoingIt) {
  laser->SetGameMode(GameMode::TRUE_FALSE, WallPlatform("PlatformTrue", -2.35f),
                     WallPlatform("PlatformFalse", 2.35f));
  robot->gameObject->SetPosition({0, 12, 0});  // the head's ceiling far above
  PutLaserAt(8);
  laser->RescueMoveBy(-3);
  LaserSteps(10);  // 0.2 s: 0.4 down
  // Of the 3 units 0.4 are done and 2.6 are left. Adding 1 upwards leaves 1.6 down, so the laser
  // stops 2 units below its start, at 6.
  laser->ChangeMoveDistanceBy(1);
  StepsUntilStopped();
  EXPECT_NEAR(8 - LaserY(), 2, 0.05f) << "3 down and 1 up, not 0.4 down and 1 up";
  EXPECT_FALSE(laser->rescueMoving);
  // With the push over, this is a plain move from about 6 up to 7, one unit below the start.
  laser->ChangeMoveDistanceBy(1);
  StepsUntilStopped();
  EXPECT_NEAR(8 - LaserY(), 1, 0.08f) << "once the push is over, answers move the laser as before";
  PutLaserAt(8);
  laser->RescueMoveBy(-3);
  LaserSteps(10);
  laser->RescueMoveBy(-3);
  StepsUntilStopped();
  // The second push replaces the 2.6 units left of the first: 0.4 + 3 = 3.4.
  EXPECT_NEAR(8 - LaserY(), 3.4f, 0.05f);
}

TEST_F(LaserTest, TheFloorHoldsTheLaserAtTwoWhileADownwardMoveCountsOn) {
  laser->SetGameMode(GameMode::MULTIPLE_CHOICE, nullptr, nullptr);
  PutLaserAt(2.1f);
  laser->ChangeMoveDistanceBy(-0.5f);
  LaserSteps(1);
  // One step of 0.1 units already brings the laser from 2.1 to the floor, yet the move goes on
  // until its 0.5 units are counted.
  EXPECT_TRUE(laser->fastMoving);
  while (laser->fastMoving) {
    LaserSteps(1);
    EXPECT_GE(LaserY(), Laser::FLOOR_Y - 1e-5f);
  }
  // The creep may lift the laser off the floor in the last step, by 0.15 x 0.02 = 0.003 units.
  EXPECT_NEAR(LaserY(), 2, Laser::SPEED_SLOW_Y * Time::FixedDeltaTime() + 1e-5f);
}

TEST_F(LaserTest, AnUpwardMoveStopsJustBelowTheHead) {
  for (GameMode mode : {GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    SCOPED_TRACE(GameModeName(mode));
    GameObject* left = WallPlatform("PlatformTrue", -2.35f);
    GameObject* right = WallPlatform("PlatformFalse", 2.35f);
    laser->SetGameMode(mode, left, right);
    PutLaserAt(HeadY() - 2);
    laser->ChangeMoveDistanceBy(5);
    float ceiling = HeadY() - Laser::HEAD_CLEARANCE;
    // The ceiling is tested between steps, so the laser can pass it by one step of the fast move
    // and the creep together.
    float oneStep = laser->speedFast * Time::FixedDeltaTime() + Laser::SPEED_SLOW_Y * Time::FixedDeltaTime();
    while (laser->fastMoving) {
      LaserSteps(1);
      EXPECT_LE(LaserY(), ceiling + oneStep + 1e-4f);
    }
    EXPECT_GT(LaserY(), ceiling);
    // The whole move would end at HeadY() + 3; the bound of HeadY() + 2 shows that the ceiling
    // ended it.
    EXPECT_LT(LaserY(), HeadY() - 3 + 5) << "stopped well before the move's length";
  }
}

TEST_F(LaserTest, WallLasersKeepTheTrueOnesDistanceBelowTheLaser) {
  GameObject* left = WallPlatform("PlatformTrue", -2.35f);
  GameObject* right = WallPlatform("PlatformFalse", 2.35f);
  GameObject* trueLaser = left->FindChild("TrueFalseLaser/Sprite");
  GameObject* falseLaser = right->FindChild("TrueFalseLaser/Sprite");
  // Shifted so that the two wall lasers start at different heights; afterwards both must keep the
  // distance measured at the true one.
  falseLaser->SetPosition({falseLaser->Position().x, falseLaser->Position().y + 0.7f, 0});  // starts elsewhere
  float trueX = trueLaser->Position().x;
  float falseX = falseLaser->Position().x;
  // SetGameMode measures the distance to the wall laser, so the laser has to be at its height
  // before that call.
  PutLaserAt(2.2f);
  laser->SetGameMode(GameMode::TRUE_FALSE, left, right);
  float distance = LaserY() - trueLaser->Position().y;
  EXPECT_FLOAT_EQ(laser->diffYBetweenPlatformLasers, distance);
  laser->ChangeMoveDistanceBy(1);
  // The move of 1 unit takes 0.5 s and the loop 0.8 s, so the distance is checked while the laser
  // moves and after it stops.
  for (int i = 0; i < 40; ++i) {
    LaserSteps(1);
    EXPECT_NEAR(LaserY() - trueLaser->Position().y, distance, 1e-4f);
    EXPECT_NEAR(LaserY() - falseLaser->Position().y, distance, 1e-4f);
  }
  EXPECT_FLOAT_EQ(trueLaser->Position().x, trueX);
  EXPECT_FLOAT_EQ(falseLaser->Position().x, falseX);
  EXPECT_GT(LaserY(), 3) << "the laser rose with its move";
}

TEST_F(LaserTest, SlowMotionSlowsEveryMoveWithTheStep) {
  laser->SetGameMode(GameMode::MULTIPLE_CHOICE, nullptr, nullptr);
  PutLaserAt(3);
  // With the step halved to 0.01 s the move needs about 25 steps instead of 13, but the same 0.25
  // s of game time.
  Time::SetFixedDeltaTime(STEP * 0.5f);
  laser->ChangeMoveDistanceBy(1.25f);
  float took = StepsUntilStopped();
  EXPECT_NEAR(took, 0.25f, Time::FixedDeltaTime() + 1e-4) << "game time, whatever the step";
}

TEST_F(LaserTest, AFloatingTextRisesFromHalfAUnitAboveTheLaser) {
  PutLaserAt(2.6f);
  // Moved sideways so that a text taking its x from the laser would show.
  laser->gameObject->localPosition.x = 1.5f;
  laser->SpawnFloatingText("+10");
  auto texts = Scene::FindObjectsOfType<FloatingText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0]->gameObject->Position().y, 3.1f, 1e-4);
  EXPECT_FLOAT_EQ(texts[0]->gameObject->Position().x, 0) << "floating texts stand in the middle";
  ASSERT_TRUE(texts[0]->textMesh);
  EXPECT_EQ(texts[0]->textMesh->text, "+10");
}

}  // namespace
