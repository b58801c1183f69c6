// Whole runs of each mode on the real game scene with physics: the burn, the one offer, the lost head and
// the run's end; the swing to a new hold; time left as it was after pauses, restarts and continues.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/line_renderer.h"
#include "platform/sprite_renderer.h"
#include "robot_run.h"
#include "store/last_score_key.h"

namespace {

using robot_run::RobotRunTest;

constexpr int SENTINEL_SCORE = 777;  // a last score no run of these tests can make

class RobotRunLossTest : public RobotRunTest, public testing::WithParamInterface<GameMode> {};

// Left alone (in the classic mode after one answer, which puts the robot on a falling box), the robot meets
// the laser, burns, is offered one continue, and once that is declined loses its head; 2.5 s later the run
// is over and its score is stored.
TEST_P(RobotRunLossTest, ALeftAloneRunBurnsGetsOneOfferAndEndsAfterTheHeadFlies) {
  const GameMode mode = GetParam();
  engine.GetStore().SetInt(LastScoreKey(mode), SENTINEL_SCORE);
  StartRun(mode);
  if (mode == GameMode::CLASSIC) {
    ASSERT_TRUE(RunUntil([&] { return !manager->OpenPlatforms().empty(); }, 10));
    RunFor(1);
    ASSERT_NE(AnswerClassic(), nullptr);
  }
  Ref<Robot> run(robot);
  int offers = 0;
  bool wasOffered = false;
  float lowestBeforeOffer = 1;
  float highestTint = 0;
  bool tintFollowedTheBurn = true;
  double headFlewAt = -1;
  int score = -1;
  bool ended = RunUntil(
      [&] {
        if (!run) return true;
        bool offered = ContinueOffered();
        if (offered && !wasOffered) ++offers;
        wasOffered = offered;
        float b = robot->torsoCurrentHeight / robot->torsoInitialHeight;
        if (!robot->askedToContinue) lowestBeforeOffer = std::min(lowestBeforeOffer, b);
        float tint = RegisteredField<Ref<RawImage>>(*manager, "redMask2")->color.a;
        highestTint = std::max(highestTint, tint);
        if (robot->colliding && !robot->headFlying && !robot->immuneToLaser && robot->slowMotionActive)
          tintFollowedTheBurn = tintFollowedTheBurn && std::fabs(tint - (1 - b) * 0.25f) < 0.02f;
        if (offered) manager->ClickDeclineToContinueWithExtraLife();
        if (robot->headFlying && headFlewAt < 0) {
          headFlewAt = Time::GameTime();
          score = manager->GetScore();
        }
        return false;
      },
      240);
  ASSERT_TRUE(ended) << "the run never ended";
  EXPECT_EQ(offers, 1) << "exactly one continue offer per run";
  EXPECT_LT(lowestBeforeOffer, 0.93f) << "the laser burnt the torso";
  EXPECT_GT(highestTint, 0.15f) << "the screen turned red";
  EXPECT_LE(highestTint, 0.25f + 1e-5f);
  EXPECT_TRUE(tintFollowedTheBurn);
  ASSERT_GE(headFlewAt, 0) << "the head flew off";
  EXPECT_NEAR(Time::GameTime() - headFlewAt, 2.5, 0.05) << "the run ends 2.5 s of game time after the head flew";
  EXPECT_EQ(engine.GetStore().GetInt(LastScoreKey(mode)), score) << "the run's score was stored";
  EXPECT_EQ(mode == GameMode::CLASSIC, score > 0);
  Frames(2);
  Refresh();
  ASSERT_TRUE(robot) << "the game scene came back";
  int heads = 0;
  for (SpriteRenderer* picture : Scene::FindObjectsOfType<SpriteRenderer>())
    heads += picture->sprite.name.rfind("robot_head", 0) == 0 && !picture->gameObject->IsDescendantOf(*robot->gameObject);
  EXPECT_EQ(heads, 0) << "the flown head left with the old scene";
  EXPECT_FALSE(robot->gameStarted);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RobotRunLossTest,
                         testing::Values(GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE),
                         [](const testing::TestParamInfo<GameMode>& info) { return GameModeName(info.param); });

// Where the feet are: the robot's joint pulls this point of it onto its hold.
Vector3 Feet(const Robot& robot) {
  Vector2 anchor = robot.joint->anchor;
  return robot.gameObject->TransformPoint({anchor.x, anchor.y, 0});
}

TEST_F(RobotRunTest, ARightAnswerLandsTheRobotOnItsBoxWithinASecondAndStaysOnScreen) {
  StartRun(GameMode::CLASSIC);
  float halfWidth = Camera::Main()->orthographicSize * Screen::Width() / Screen::Height();
  for (int answer = 0; answer < 3; ++answer) {
    SCOPED_TRACE("answer " + std::to_string(answer));
    ASSERT_TRUE(RunUntil([&] { return !manager->OpenPlatforms().empty(); }, 10));
    RunFor(answer == 0 ? 0.05 : 1.5);  // the first answer comes while the box still slides in
    QuestionPlatform* box = AnswerClassic();
    ASSERT_NE(box, nullptr);
    Ref<QuestionPlatform> held(box);
    double answeredAt = Time::GameTime();
    double landedAt = -1;
    float widest = 0, steepest = 0;
    RunUntil(
        [&] {
          widest = std::max(widest, std::fabs(RobotAt().x));
          steepest = std::max(steepest, std::fabs(Tilt()));
          Vector3 top = held->gameObject->Position() + Vector3{0, 0.5f, 0};
          bool onTop = std::fabs(Feet(*robot).y - top.y) < 0.25f && std::fabs(Feet(*robot).x - top.x) < 0.2f &&
                       std::hypot(robot->body->velocity.x, robot->body->velocity.y + 0.55f) < 0.5f;
          if (onTop && landedAt < 0) landedAt = Time::GameTime();
          return Time::GameTime() - answeredAt > 2.5;
        },
        5);
    ASSERT_GE(landedAt, 0) << "the robot never came to rest on its box";
    EXPECT_LT(landedAt - answeredAt, 1.0) << "landed too slowly";
    EXPECT_LT(widest, halfWidth - 0.3f) << "the robot swung off the screen's side";
    EXPECT_LT(steepest, 20) << "the robot tipped over on the way";
    Vector3 top = held->gameObject->Position() + Vector3{0, 0.5f, 0};
    EXPECT_NEAR(Feet(*robot).y, top.y, 0.2f) << "rides the falling box";
    EXPECT_FALSE(robot->animator->enabled);
  }
}

TEST_F(RobotRunTest, ARightJudgementSwingsTheRobotToTheChosenWall) {
  StartRun(GameMode::TRUE_FALSE);
  RunFor(1);
  for (int answer = 0; answer < 4; ++answer) {
    SCOPED_TRACE("answer " + std::to_string(answer));
    AnswerTrueFalse(true);
    GameObject* wall = robot->target.get();
    ASSERT_NE(wall, nullptr);
    float hookX = wall->Position().x - wall->localScale.y * wall->GetComponent<BoxCollider2D>()->offset.y;
    RunFor(1.5);
    EXPECT_NEAR(Feet(*robot).x, hookX, 0.15f) << "hangs on the hook line of its wall";
    EXPECT_LT(std::fabs(Tilt()), 10);
    EXPECT_LT(std::hypot(robot->body->velocity.x, robot->body->velocity.y), 1) << "at rest, not jittering";
  }
}

TEST_F(RobotRunTest, TheLaserStaysBetweenItsFloorAndTheHeadWhateverTheAnswers) {
  StartRun(GameMode::TRUE_FALSE);
  RunFor(1.2);  // the start animation has placed it
  float lowest = 100, aboveCeiling = -100;
  for (int answer = 0; answer < 12; ++answer) {
    AnswerTrueFalse(answer % 3 == 0);  // mostly wrong: the laser is pushed up
    for (int i = 0; i < 30 && !robot->headFlying; ++i) {
      Frames(1);
      if (!laser->enabled) break;
      lowest = std::min(lowest, laser->gameObject->Position().y);
      if (laser->fastMoving) continue;
      aboveCeiling = std::max(aboveCeiling, laser->gameObject->Position().y - (robot->head->Position().y - 0.2f));
    }
    if (ContinueOffered()) manager->ClickDeclineToContinueWithExtraLife();
  }
  EXPECT_GE(lowest, 2 - 1e-4f);
  EXPECT_LT(aboveCeiling, 0.05f) << "a finished move never leaves the laser above the head's ceiling by more than a step";
}

TEST_F(RobotRunTest, LeavingTheLaserClearsTheTintAndRestoresTime) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  ASSERT_TRUE(RunUntil([&] { return robot->colliding && robot->torsoCurrentHeight < 0.6f; }, 90));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.57f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP * 0.57f);
  EXPECT_NEAR(RegisteredField<Ref<RawImage>>(*manager, "redMask2")->color.a, (1 - robot->torsoCurrentHeight) * 0.25f, 0.01f);
  manager->CheckMultipleChoiceAnswer(-1);  // a right answer pushes the laser down
  ASSERT_TRUE(RunUntil([&] { return !robot->colliding; }, 5));
  EXPECT_FLOAT_EQ(RegisteredField<Ref<RawImage>>(*manager, "redMask2")->color.a, 0);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
  float burnt = robot->torsoCurrentHeight;
  RunFor(2);
  EXPECT_NEAR(robot->torsoCurrentHeight - burnt, 0.1f, 0.01f) << "regrows 1 unit in 20 s";
}

// A restart, straight or from the pause, while the robot burns in slow motion: the next run starts at
// normal speed with the configured step.
TEST_F(RobotRunTest, ARestartDuringSlowMotionLeavesTimeAsConfigured) {
  for (bool pausedFirst : {false, true}) {
    SCOPED_TRACE(pausedFirst ? "paused, then restarted" : "restarted");
    StartRun(GameMode::MULTIPLE_CHOICE);
    ASSERT_TRUE(RunUntil([&] { return robot->slowMotionActive; }, 90));
    if (pausedFirst) {
      manager->ClickPause();
      Frames(3);
    }
    manager->ClickRestart();
    Frames(3);
    Refresh();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
    EXPECT_FLOAT_EQ(robot->initialFixedDeltaTime, STEP);
    manager->ClickStart();
    ASSERT_TRUE(RunUntil([&] { return robot->slowMotionActive; }, 90));
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP * 0.57f) << "slowed once, from the configured step";
    manager->ClickRestart();
    Frames(3);
  }
}

TEST_F(RobotRunTest, ARestartInTheMiddleOfTheContinuesDelayedAnswersIsSafe) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  ASSERT_TRUE(RunUntil([&] { return ContinueOffered(); }, 120));
  manager->ClickContinueWithExtraLife();
  RunFor(0.35);  // two of the five delayed answers have run
  manager->ClickRestart();
  Frames(3);
  Refresh();
  RunFor(2);  // the rest would be due now
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), STEP);
  EXPECT_FALSE(robot->gameStarted);
  EXPECT_EQ(manager->GetScore(), 0);
}

TEST_F(RobotRunTest, ABoxDestroyedWhileTheRobotSwingsToItLeavesRopesAndPullWhereTheyWere) {
  StartRun(GameMode::CLASSIC);
  ASSERT_TRUE(RunUntil([&] { return !manager->OpenPlatforms().empty(); }, 10));
  RunFor(1);
  QuestionPlatform* box = AnswerClassic();
  ASSERT_NE(box, nullptr);
  RunFor(0.2);  // mid-swing
  Scene::Destroy(box->gameObject);  // as a box below y = -1 destroys itself
  Frames(1);
  Vector3 ropeEnd = robot->lineRenderers[0]->positions[1];
  Vector2 pull = robot->joint->target;
  RunFor(3);
  EXPECT_FALSE(robot->target);
  EXPECT_EQ(robot->lineRenderers[0]->positions[1], ropeEnd);
  EXPECT_FLOAT_EQ(robot->joint->target.y, pull.y);
  EXPECT_NEAR(Feet(*robot).y, pull.y - 0.11f, 0.1f) << "the robot comes to rest on its last pull point";
}

}  // namespace
