// The continue rescues in every mode, whatever the child did before it: idle, quick wrong answers or a mix;
// and a robot that falls out of sight ends the run as the laser would.
#include "scenario/game_scene.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "shell/auto_player.h"
#include "store/last_score_key.h"

namespace game_scene {
namespace {

constexpr float NEVER = 1e9f;  // an answer time that never comes

struct Play {
  const char* name;
  float accuracy;
  float minAnswerTime;  // seconds of game time between answers until the offer
  float maxAnswerTime;
};
constexpr Play IDLE{"Idle", 0, NEVER, NEVER};
constexpr Play FAST_WRONG{"FastWrong", 0, 0.3f, 0.6f};
constexpr Play MIXED{"Mixed", 0.25f, 0.5f, 1.5f};

struct Case {
  GameMode mode;
  Play play;
  uint64_t seed;
};
void PrintTo(const Case& c, std::ostream* out) { *out << GameModeName(c.mode) << " " << c.play.name << " seed " << c.seed; }

constexpr double GRACE = 0.8;     // seconds of game time the robot may take to swing out of the laser
constexpr double WATCHED = 3;     // seconds of game time after the continue that must be safe
constexpr double MAX_REAL_TIME = 200;

class ContinueTest : public GameSceneTest {
 protected:
  AutoPlayer& AddPlayer(const Play& play) {
    auto* player = engine.CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
    player->accuracy = play.accuracy;
    player->minAnswerTime = play.minAnswerTime;
    player->maxAnswerTime = play.maxAnswerTime;
    return *player;
  }
  // Frames until `done` holds or `seconds` of real time have passed; true if it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      engine.RunFrame();
    }
    return done();
  }
  // Runs the case until the continue is offered; a classic player who never answers first rides one box down,
  // since idle the robot never meets the laser.
  void PlayUntilTheOffer(const Case& c) {
    if (c.mode == GameMode::CLASSIC && c.play.minAnswerTime == NEVER) {
      ASSERT_TRUE(RunUntil([&] { return Game().IsGameStarted() && !Game().OpenPlatforms().empty(); }, 20));
      RunFor(1);
      Type(Game().OpenPlatforms().front()->answer);
    }
    ASSERT_TRUE(RunUntil([&] { return Game().IsContinueOffered(); }, MAX_REAL_TIME)) << "no offer came";
  }
  float HealthRatio() { return TheRobot().torsoCurrentHeight / TheRobot().torsoInitialHeight; }
  float OfferShare(GameMode mode) {
    switch (mode) {
      case GameMode::CLASSIC: return 0.14f;
      case GameMode::MULTIPLE_CHOICE: return 0.2f;
      case GameMode::TRUE_FALSE: return 0.35f;
    }
    return 0;
  }
};

class ContinueRescueTest : public ContinueTest, public testing::WithParamInterface<Case> {};

// Played until the offer (the classic robot first rides one box down, since idle it never meets the laser),
// the player takes the continue and goes on at a child's ordinary pace: for the next seconds the robot is
// alive, clear of every laser and held at its hold.
TEST_P(ContinueRescueTest, AfterTheContinueTheRobotIsAliveOutOfTheLaserAndHeld) {
  const Case c = GetParam();
  LoadMode(c.mode);
  engine.GetRandom().Seed(c.seed);
  AutoPlayer& player = AddPlayer(c.play);
  ASSERT_NO_FATAL_FAILURE(PlayUntilTheOffer(c));
  EXPECT_GT(HealthRatio(), 0.11f) << "offered before the loss line";
  EXPECT_LT(HealthRatio(), OfferShare(c.mode));
  if (c.play.minAnswerTime != NEVER) {
    player.minAnswerTime = AutoPlayer::MIN_ANSWER_TIME;
    player.maxAnswerTime = AutoPlayer::MAX_ANSWER_TIME;
  }
  ASSERT_TRUE(RunUntil([&] { return !Game().IsContinueOffered(); }, 2)) << "the player took the offer";
  const double continuedAt = Time::GameTime();
  Ref<Robot> robot(&TheRobot());
  std::string fault;
  RunUntil(
      [&] {
        double since = Time::GameTime() - continuedAt;
        if (!robot || since > WATCHED || !fault.empty()) return true;
        if (robot->headFlying) fault = "the head flew";
        if (since < GRACE) return false;
        float bottom = robot->torso->Position().y - robot->torsoCurrentHeight;
        float laserTop = TheLaser().gameObject->Position().y + 0.15f;
        if (robot->colliding || bottom < laserTop) fault = "in a laser";
        bool travels = c.mode != GameMode::MULTIPLE_CHOICE;  // the seated robot has no hold to travel to
        if (!robot->joint->enabled || (travels && !robot->target)) fault = "fell from its hold";
        if (!fault.empty()) fault += " " + std::to_string(since) + " s after the continue";
        return false;
      },
      60);
  ASSERT_TRUE(robot) << "the run ended";
  EXPECT_EQ(fault, "");
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return std::string(GameModeName(info.param.mode)) + "_" + info.param.play.name + "_seed" +
         std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndPlay, ContinueRescueTest,
                         testing::Values(Case{GameMode::CLASSIC, IDLE, 1}, Case{GameMode::CLASSIC, FAST_WRONG, 2},
                                         Case{GameMode::CLASSIC, FAST_WRONG, 3}, Case{GameMode::CLASSIC, MIXED, 4},
                                         Case{GameMode::MULTIPLE_CHOICE, IDLE, 1},
                                         Case{GameMode::MULTIPLE_CHOICE, FAST_WRONG, 2},
                                         Case{GameMode::MULTIPLE_CHOICE, FAST_WRONG, 3},
                                         Case{GameMode::MULTIPLE_CHOICE, MIXED, 4},
                                         Case{GameMode::TRUE_FALSE, IDLE, 1}, Case{GameMode::TRUE_FALSE, FAST_WRONG, 2},
                                         Case{GameMode::TRUE_FALSE, FAST_WRONG, 3}, Case{GameMode::TRUE_FALSE, MIXED, 4}),
                         CaseName);

class LostRunTest : public ContinueTest, public testing::WithParamInterface<Case> {};

// Declined, the offer leaves the robot to burn away: the head flies, the menu comes back with the run's score
// stored, and the log holds no warning, since nothing in an ordinary lost run is a fault.
TEST_P(LostRunTest, ADeclinedOfferEndsTheRunOnTheMenuWithTheScoreStoredAndACleanLog) {
  const Case c = GetParam();
  LoadMode(c.mode);
  engine.GetRandom().Seed(c.seed);
  Log::ClearCaptured();
  AutoPlayer& player = AddPlayer(c.play);
  ASSERT_NO_FATAL_FAILURE(PlayUntilTheOffer(c));
  player.enabled = false;  // from here the robot is left to its fate
  Press("ContinuePanel/DeclineButton");
  const int score = Game().GetScore();
  Ref<Robot> run(&TheRobot());
  ASSERT_TRUE(RunUntil([&] { return !run; }, 60)) << "the run ended";
  FinishReload();
  EXPECT_FALSE(Game().IsGameStarted()) << "back on the menu";
  EXPECT_EQ(Store().GetInt(LastScoreKey(c.mode)), score);
  EXPECT_EQ(Log::Captured().find("[warning]"), std::string::npos) << Log::Captured();
  EXPECT_EQ(Log::Captured().find("[error]"), std::string::npos) << Log::Captured();
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndPlay, LostRunTest,
                         testing::Values(Case{GameMode::CLASSIC, IDLE, 1}, Case{GameMode::CLASSIC, FAST_WRONG, 5},
                                         Case{GameMode::MULTIPLE_CHOICE, IDLE, 6},
                                         Case{GameMode::MULTIPLE_CHOICE, FAST_WRONG, 7},
                                         Case{GameMode::TRUE_FALSE, IDLE, 8}, Case{GameMode::TRUE_FALSE, MIXED, 9}),
                         CaseName);

class BelowTheViewTest : public ContinueTest, public testing::WithParamInterface<GameMode> {};

// A robot that drops out of sight is as lost as a burnt one: it gets the one offer, and once that is
// declined its head flies and 2.5 s later the run ends and its score is stored, as after the laser.
TEST_P(BelowTheViewTest, ARobotFallenOutOfSightGetsTheOfferThenLosesTheRun) {
  const GameMode mode = GetParam();
  Store().SetInt(LastScoreKey(mode), 777);
  StartRun(mode);
  RunFor(1);
  Robot& robot = TheRobot();
  robot.joint->enabled = false;
  float viewBottom = Camera::Main()->gameObject->Position().y - Camera::Main()->orthographicSize;
  robot.gameObject->SetPosition({0, viewBottom - 3, 0});
  ASSERT_TRUE(RunUntil([&] { return Game().IsContinueOffered(); }, 1)) << "offered once out of sight";
  Press("ContinuePanel/DeclineButton");
  ASSERT_TRUE(RunUntil([&] { return robot.headFlying; }, 1));
  double flewAt = Time::GameTime();
  Ref<Robot> run(&robot);
  ASSERT_TRUE(RunUntil([&] { return !run; }, 5)) << "the run ended";
  EXPECT_NEAR(Time::GameTime() - flewAt, 2.5, 0.05);
  FinishReload();
  EXPECT_FALSE(Game().IsGameStarted()) << "back on the menu";
  EXPECT_EQ(Store().GetInt(LastScoreKey(mode)), 0) << "the run's score was stored";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BelowTheViewTest,
                         testing::Values(GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE),
                         [](const testing::TestParamInfo<GameMode>& info) { return GameModeName(info.param); });

}  // namespace
}  // namespace game_scene
