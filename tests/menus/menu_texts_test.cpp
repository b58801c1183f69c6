// The menus' words on the real scene: every fixed label, the hint line and the language button.
#include "scenario/game_scene.h"

#include <climits>
#include <set>

#include "menus/xml_parser.h"

namespace game_scene {
namespace {

class MenuTextsTest : public GameSceneTest {
 protected:
  // What the labels that the texts step writes show now, by path below the canvas.
  std::vector<std::string> AllLabels() {
    std::vector<std::string> out;
    // The order counts: the language test compares english[2], the GameModes title, so a new path
    // goes at the end or that index has to move too.
    for (const char* path : {"MenuPanel/HighScore", "MenuPanel/LastScore", "MenuPanel/GameModes/Title",
                             "MenuPanel/Operations/Title", "MenuPanel/RobotPanel/Title", "MenuPanel/LanguageButton",
                             "MenuPanel/DifficultySlider/Text", "CustomizationPanel/Title",
                             "CustomizationPanel/HighScoreTotal", "CustomizationPanel/HighScoreClassic",
                             "GamePanel/Difficulty", "GamePanel/Score", "GamePanel/ClassicMode/DeleteButton/Text"})
      out.push_back(Label(path));
    return out;
  }
};

TEST_F(MenuTextsTest, EveryFixedLabelShowsItsElementOfTheLoadedLanguage) {
  Load({{"HighScoreClassic", 5}, {"HighScoreMultipleChoice", 6}, {"HighScoreTrueFalse", 7}, {"LastScoreClassic", 4},
        {"Difficulty", 9}});
  EXPECT_EQ(Label("MenuPanel/HighScore"), Caption(0, 5));
  EXPECT_EQ(Label("MenuPanel/LastScore"), Caption(1, 4));
  // The total adds up the three stored high scores: 5 + 6 + 7 = 18.
  EXPECT_EQ(Label("CustomizationPanel/HighScoreTotal"), Element(26) + "\n18");
  EXPECT_EQ(Label("CustomizationPanel/HighScoreClassic"), "Classic\n5");
  EXPECT_EQ(Label("CustomizationPanel/HighScoreMultipleChoice"), "Choices\n6");
  EXPECT_EQ(Label("CustomizationPanel/HighScoreTrueFalse"), "True or False\n7");
  EXPECT_EQ(Label("MenuPanel/GameModes/Title"), Element(21));
  EXPECT_EQ(Label("MenuPanel/GameModes/ClassicModeButton/Explanation"), Element(22));
  EXPECT_EQ(Label("MenuPanel/GameModes/TrueFalseButton/Explanation"), Element(24));
  EXPECT_EQ(Label("MenuPanel/Operations/Title"), Element(25));
  EXPECT_EQ(Label("MenuPanel/Operations/Division/ExplanationDivision"), Element(5));
  EXPECT_EQ(Label("MenuPanel/DifficultySlider/Text"), Element(6) + ": 9 " + Element(7));
  EXPECT_EQ(Label("MenuPanel/RobotPanel/Title"), Element(9));
  EXPECT_EQ(Label("CustomizationPanel/Title"), Element(9));
  EXPECT_EQ(Label("MenuPanel/LanguageButton"), "English");
  EXPECT_EQ(Label("GamePanel/Difficulty"), Caption(6, 9));
  EXPECT_EQ(Label("GamePanel/ClassicMode/DeleteButton/Text"), Element(20));
  EXPECT_EQ(Label("MenuPanel/RobotPanel/Dialogue"), RegisteredField<Ref<XMLParser>>(Game(), "parser")->hints[0]);
  // Compares the Text components themselves, not their words. Slot 3 belongs to Choice-4, as the
  // array counts from 0 and the scene's names from 1.
  EXPECT_EQ(Game().GetChoiceButtonsTexts()[3].get(),
            Scene::Find("Canvas/GamePanel/MultipleChoiceMode/Choice-4/Text")->GetComponent<Text>());
}

TEST_F(MenuTextsTest, TheTotalOfThreeMaximumHighScoresIsShownWhole) {
  Load({{"HighScoreClassic", INT_MAX}, {"HighScoreMultipleChoice", INT_MAX}, {"HighScoreTrueFalse", INT_MAX}});
  // 3 * 2147483647 = 6442450941 doesn't fit a 32-bit int, so the sum has to be made in a wider
  // type before it is turned into text.
  EXPECT_EQ(Label("CustomizationPanel/HighScoreTotal"), Element(26) + "\n6442450941");
}

TEST_F(MenuTextsTest, TheLanguageButtonVisitsTheElevenLanguagesInOrderAndComesBackToTheSameTexts) {
  Load({{"Language", 0}});
  std::vector<std::string> english = AllLabels();
  const auto& names = RegisteredField<Ref<XMLParser>>(Game(), "parser")->languageNames;
  // Eleven presses make a full round: steps 1 to 10 show languages 1 to 10, and step 11 gives 11 %
  // 11 = 0, English again.
  for (int step = 1; step <= 11; ++step) {
    Press("MenuPanel/LanguageButton");
    int expected = step % 11;
    EXPECT_EQ(Store().GetInt("Language"), expected);
    EXPECT_EQ(Label("MenuPanel/LanguageButton"), names[expected]);
    // The return to English is left out here because its title must equal the one taken at the
    // start.
    if (expected != 0) {
      EXPECT_NE(Label("MenuPanel/GameModes/Title"), english[2]) << names[expected];
    }
  }
  EXPECT_EQ(AllLabels(), english);
}

// The robot view's score lines carry the mode's short name, not its explanation; French sets its colon apart.
TEST_F(MenuTextsTest, ScoreLinesAndCaptionsReadAsTheLanguageWritesThem) {
  struct Row {
    int language;
    const char* classicLine;
    const char* highScore;
  };
  for (const Row& row : {Row{0, "Classic\n12", "High Score:\n12"}, Row{1, "Klassisch\n12", "Rekord:\n12"},
                         Row{2, "クラシック\n12", "ハイスコア:\n12"}, Row{7, "Классика\n12", "Рекорд:\n12"},
                         Row{9, "Classique\n12", "Record\u00A0:\n12"}}) {
    Load({{"Language", row.language}, {"HighScoreClassic", 12}, {"GameMode", 0}, {"Difficulty", 3}});
    EXPECT_EQ(Label("CustomizationPanel/HighScoreClassic"), row.classicLine);
    EXPECT_EQ(Label("MenuPanel/HighScore"), row.highScore);
  }
  EXPECT_EQ(Label("MenuPanel/DifficultySlider/Text"), "Niveau\u00A0: 3 (monte)");
}

TEST_F(MenuTextsTest, TheLastLanguageIsFollowedByTheFirst) {
  // 10 is the highest language index, so one press must wrap round to 0 instead of going on to 11.
  Load({{"Language", 10}});
  Press("MenuPanel/LanguageButton");
  EXPECT_EQ(Store().GetInt("Language"), 0);
}

TEST_F(MenuTextsTest, AHintKeepsItsNumberAcrossALanguageChange) {
  Load();
  // Just past the first change at 8 seconds, so the hint has left number 0 and the next change is
  // still far off.
  RunFor(8.1);
  int hint = RegisteredField<int>(Game(), "currentHint");
  EXPECT_GE(hint, 1);
  EXPECT_LE(hint, 6);
  Press("MenuPanel/LanguageButton");
  EXPECT_EQ(RegisteredField<int>(Game(), "currentHint"), hint);
  // The number stays but the table doesn't: hints has been reloaded for the new language, so the
  // same index gives the translated line.
  EXPECT_EQ(Label("MenuPanel/RobotPanel/Dialogue"), RegisteredField<Ref<XMLParser>>(Game(), "parser")->hints[hint]);
}

TEST_F(MenuTextsTest, HintsChangeEveryEightSecondsAmongTheMiddleSix) {
  Load();
  std::set<int> seen;
  // Forty changes, 320 seconds in all, give every one of the six hints room to turn up.
  for (int i = 0; i < 40; ++i) {
    RunFor(8);
    seen.insert(RegisteredField<int>(Game(), "currentHint"));
    EXPECT_EQ(Label("MenuPanel/RobotPanel/Dialogue"), RegisteredField<Ref<XMLParser>>(Game(), "parser")->hints[RegisteredField<int>(Game(), "currentHint")]);
  }
  // The sets must be equal, so the test fails if one of the six never shows and also if the first
  // hint, 0, or the last, 7, slips in.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace game_scene
