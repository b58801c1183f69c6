// The built-in player on the real scene: it starts runs, answers at a child's pace and takes the continue.
#include "scenario/game_scene.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "shell/auto_player.h"
#include "support/temp_folder.h"

namespace game_scene {
namespace {

class AutoplayTest : public GameSceneTest {
 protected:
  // Runs `seconds` of real (unscaled) time as the app does: the player is put into every game scene.
  void Play(float accuracy, double seconds) {
    for (double end = engine.Time().unscaledTime + seconds; engine.Time().unscaledTime < end;) {
      EnsureAutoPlayer(engine, accuracy);
      engine.RunFrame();
      // A handle, not an address: the new scene's manager may well be built where the old one was.
      if (!lastManager) {
        lastManager = Scene::FindObjectOfType<GameManager>();
        scenes += lastManager ? 1 : 0;
      }
    }
  }
  Ref<GameManager> lastManager;
  int scenes = 0;
};

TEST_F(AutoplayTest, ARightPlayerStartsFromTheMenuAndAnswersEveryChoiceAtAChildsPace) {
  LoadMode(GameMode::MULTIPLE_CHOICE);
  Play(1, 1);
  EXPECT_FALSE(Game().IsGameStarted()) << "it waits on the menu a moment first";
  Play(1, 30);
  ASSERT_TRUE(Game().IsGameStarted());
  int answers = Game().GetCorrectAnswersSpree();
  EXPECT_GE(answers, 8);   // one answer every 1 to 3 s of game time, sped up by the spree
  EXPECT_LE(answers, 15);  // the spree is capped; a robot faster than a child would be far past it
  EXPECT_GT(Game().GetScore(), 0);
}

TEST_F(AutoplayTest, AClassicPlayerTypesTheOldestBoxsAnswer) {
  LoadMode(GameMode::CLASSIC);
  Play(1, 25);
  ASSERT_TRUE(Game().IsGameStarted());
  EXPECT_GE(Game().GetCorrectAnswersSpree(), 2);
  EXPECT_GT(Game().GetScore(), 0);
}

TEST_F(AutoplayTest, AlwaysWrongLosesTakesTheContinueOnceAndStartsTheNextRun) {
  LoadMode(GameMode::TRUE_FALSE);
  bool offered = false;
  for (int frame = 0; frame < 240 * 60 && scenes < 2; ++frame) {
    Play(0, 1.0 / 60);  // looked at every frame: the player takes the offer within half a second
    offered = offered || Game().IsContinueOffered();
  }
  EXPECT_TRUE(offered);
  EXPECT_EQ(Store().GetInt("LastScoreTrueFalse"), 0);
  ASSERT_GE(scenes, 2) << "the run ended and the scene came back";
  Play(0, 3);
  EXPECT_TRUE(Game().IsGameStarted()) << "a new run from the menu";
  EXPECT_EQ(Game().GetScore(), 0);
}

TEST_F(AutoplayTest, TheAppRunsThePlayerFromTheCommandLine) {
  const TempFolder temp("autoplay");
  const std::string dir = temp.Path();
  std::string command = std::string(ZIBBIT_BINARY) + " --headless --seed 3 --data-dir " + dir +
                        " --autoplay 1 --frames 1800 --dump " + dir + "/dump.json > " + dir + "/out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(dir + "/dump.json");
  nlohmann::json dump = nlohmann::json::parse(file, nullptr, false);
  bool player = false, started = false;
  for (const auto& object : dump["objects"]) {
    player = player || object["path"] == "AutoPlayer";
    if (object["path"] == "GameManager") started = object["components"]["GameManager"]["gameStarted"] == true;
  }
  EXPECT_TRUE(player);
  EXPECT_TRUE(started);
}

// What the player scores and stores over 6000 frames with --seed 3, as measured before the answers' pictures,
// sounds, flashes, sparks and smoke were added: none of them may change what the seed deals.
struct SeededRun {
  int mode;
  int runScore;  // the run going on at the last frame
  int difficulty;
  int storedBest;  // high and last score of the mode, from the run that ended before
};

class SeededRunTest : public testing::TestWithParam<SeededRun> {};

TEST_P(SeededRunTest, TheSameSeedScoresAndStoresWhatItDidBefore) {
  const SeededRun& run = GetParam();
  const TempFolder temp("seeded-" + std::to_string(run.mode));
  const std::string dir = temp.Path();
  std::ofstream(dir + "/zibbit-store.txt") << "GameMode=" << run.mode << "\n";
  std::string command = std::string(ZIBBIT_BINARY) + " --headless --seed 3 --data-dir " + dir +
                        " --autoplay 0.7 --frames 6000 --dump " + dir + "/dump.json > " + dir + "/out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(dir + "/dump.json");
  nlohmann::json dump = nlohmann::json::parse(file, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  for (const auto& object : dump["objects"]) {
    if (object["path"] != "GameManager") continue;
    EXPECT_EQ(object["components"]["GameManager"]["currentScore"], run.runScore);
    EXPECT_EQ(object["components"]["GameManager"]["difficulty"], run.difficulty);
  }
  const char* names[] = {"Classic", "MultipleChoice", "TrueFalse"};
  for (int mode = 0; mode < 3; ++mode) {
    int stored = mode == run.mode ? run.storedBest : 0;
    EXPECT_EQ(dump["store"][std::string("HighScore") + names[mode]], stored) << names[mode];
    EXPECT_EQ(dump["store"][std::string("LastScore") + names[mode]], stored) << names[mode];
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SeededRunTest,
                         testing::Values(SeededRun{0, 3687, 14, 0}, SeededRun{1, 1031, 11, 275},
                                         SeededRun{2, 293, 9, 630}),
                         [](const testing::TestParamInfo<SeededRun>& info) {
                           return std::string(GameModeName(static_cast<GameMode>(info.param.mode)));
                         });

}  // namespace
}  // namespace game_scene
