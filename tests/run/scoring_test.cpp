// Stored scores by mode, the achievements and the operation draw, on the real scene.
#include "scenario/game_scene.h"

#include <map>

namespace game_scene {
namespace {

// Loads the real scene with chosen stored values, calls the game manager directly and compares
// what it reports, stores and spawns with fixed expectations. Achievements pile up over a test, so
// a later check compares the whole list again, in order. The operation draw is checked by counting
// many spawned boxes.
class ScoringTest : public GameSceneTest {};

struct ScoreAchievementCase {
  int storedHigh;
  std::vector<std::string> reported;
};

class ScoreAchievementTest : public ScoringTest, public testing::WithParamInterface<ScoreAchievementCase> {};

TEST_P(ScoreAchievementTest, TheFirstFrameReportsEveryScoreAchievementTheModesHighScoreReached) {
  // The classic score lies above every threshold used here, so reading the wrong mode's key would
  // report all four achievements even for a stored 999.
  LoadMode(GameMode::TRUE_FALSE, {{"HighScoreTrueFalse", GetParam().storedHigh}, {"HighScoreClassic", 200000}});
  EXPECT_EQ(Achievements(), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, ScoreAchievementTest,
    testing::Values(ScoreAchievementCase{999, {}}, ScoreAchievementCase{1000, {"ZIBBIT_1000"}},
                    ScoreAchievementCase{14999, {"ZIBBIT_1000"}},
                    ScoreAchievementCase{15000, {"ZIBBIT_1000", "ZIBBIT_15000"}},
                    ScoreAchievementCase{99999, {"ZIBBIT_1000", "ZIBBIT_15000", "ZIBBIT_50000"}},
                    ScoreAchievementCase{100000, {"ZIBBIT_1000", "ZIBBIT_15000", "ZIBBIT_50000", "ZIBBIT_CALCULATOR"}}));

TEST_F(ScoringTest, SpreeAchievementsComeAtExactlyFiveTwentyFiftyAndAHundredAndAgainAfterAReset) {
  Load();
  std::vector<std::string> expected;
  for (int n = 1; n <= 100; ++n) {
    Game().IncreaseCorrectAnswerSpree();
    if (n == 5 || n == 20 || n == 50 || n == 100) expected.push_back("ZIBBIT_SPREE_" + std::to_string(n));
  }
  EXPECT_EQ(Achievements(), expected);
  // The spree reads 15 after 100 right answers, yet the achievements for 20, 50 and 100 came, so
  // they cannot depend on this capped number.
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 15);
  Game().ResetCorreectAnswerSpree(false);
  for (int n = 1; n <= 5; ++n) Game().IncreaseCorrectAnswerSpree();
  expected.push_back("ZIBBIT_SPREE_5");
  EXPECT_EQ(Achievements(), expected);
}

TEST_F(ScoringTest, AResetWithoutPitchChangeLeavesTheSpeedToWhoeverSetIt) {
  Load();
  for (int n = 0; n < 6; ++n) Game().IncreaseCorrectAnswerSpree();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.2f);
  Game().ResetCorreectAnswerSpree(false);
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 0);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.2f);
}

TEST_F(ScoringTest, EachModeReadsAndWritesItsOwnScoreKeys) {
  Load();
  const char* high[] = {"HighScoreClassic", "HighScoreMultipleChoice", "HighScoreTrueFalse"};
  const char* last[] = {"LastScoreClassic", "LastScoreMultipleChoice", "LastScoreTrueFalse"};
  // The index is cast to GameMode, so both arrays must keep the order of its values. All modes are
  // written before any is read: with one shared key, mode 0 would read back 102 instead of 100.
  for (int mode = 0; mode < 3; ++mode) {
    Game().SetHighScore(static_cast<GameMode>(mode), 100 + mode);
    Game().SetLastScore(static_cast<GameMode>(mode), 10 + mode);
  }
  for (int mode = 0; mode < 3; ++mode) {
    EXPECT_EQ(Store().GetInt(high[mode]), 100 + mode);
    EXPECT_EQ(Store().GetInt(last[mode]), 10 + mode);
    EXPECT_EQ(Game().GetHighScore(static_cast<GameMode>(mode)), 100 + mode);
    EXPECT_EQ(Game().GetLastScore(static_cast<GameMode>(mode)), 10 + mode);
  }
}

TEST_F(ScoringTest, EveryEnabledOperationIsEquallyLikely) {
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Summation", 1}, {"Subtraction", 0}, {"Multiplication", 0}, {"Division", 1}});
  std::map<CalculationType, int> counts;
  for (int i = 0; i < 600; ++i) {
    Game().SpawnBox();
    ++counts[Game().GetOnlyPlatform()->calculationType];
  }
  // Checked before the lookups below, since operator[] would add a missing operation with a count
  // of 0. A fair draw of 600 has a standard deviation of about 12 around 300, so 60 leaves room
  // for chance.
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_NEAR(counts[CalculationType::SUMMATION], 300, 60);
  EXPECT_NEAR(counts[CalculationType::DIVISION], 300, 60);
}

}  // namespace
}  // namespace game_scene
