// The Options view in the real game scene: each switch is stored in its own file and comes back after a
// restart; the options change what a child sees and presses.
#include "options/options_view.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdlib.h>

#include "platform/screen_rect.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

namespace fs = std::filesystem;
using Option = PlayerOptions::Option;

class OptionsViewTest : public GameSceneTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zibbit-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    UseDataFolder();
  }
  void TearDown() override { fs::remove_all(folder); }

  // A fresh store object over the folder, as a new launch of the game reads it.
  void UseDataFolder() { engine.SetStore(std::make_unique<::Store>(folder + "/zibbit-store.txt")); }
  std::string OptionsFile() {
    std::ifstream file(folder + "/" + PlayerOptions::FILE_NAME);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string SwitchFace(int row) {
    return Scene::Find("Canvas/OptionsPanel/Row-" + std::to_string(row) + "/Switch")->GetComponent<Image>()->sprite.name;
  }
  float CentreX(const std::string& path) {
    ScreenRect rect{};
    EXPECT_TRUE(engine.GetSubsystem<UiSystem>()->ScreenRectOf(*Scene::Find("Canvas/" + path), rect)) << path;
    return rect.x + rect.w / 2;
  }

  std::string folder;
};

TEST_F(OptionsViewTest, EveryOptionIsOffUntilSwitchedOnAndComesBackAfterARestart) {
  Load();
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row) EXPECT_EQ(SwitchFace(row), "switch_off") << row;
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row) Press("OptionsPanel/Row-" + std::to_string(row));
  Press("OptionsPanel/Row-3");  // and off again

  const std::string saved = OptionsFile();
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row) {
    const std::string line = std::string(PlayerOptions::Key(*PlayerOptions::FromIndex(row))) + (row == 3 ? "=0" : "=1");
    EXPECT_NE(saved.find(line), std::string::npos) << "expected " << line << " in\n" << saved;
  }
  EXPECT_EQ(Store().HasKey("LeftHanded"), false) << "the options stay out of the game's store";

  UseDataFolder();
  Load();
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row)
    EXPECT_EQ(SwitchFace(row), row == 3 ? "switch_off" : "switch_on") << row;
  EXPECT_EQ(PlayerOptions(folder + "/").IsOn(Option::LEFT_HANDED), true);
}

TEST_F(OptionsViewTest, ABrokenValueIsReadAsOffAndReplaced) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "GentleStart=7\nReducedMotion=1\n";
  PlayerOptions options(folder + "/");
  EXPECT_FALSE(options.IsOn(Option::GENTLE_START));
  EXPECT_TRUE(options.IsOn(Option::REDUCED_MOTION));
  options.Set(Option::SOFTER_SOUNDS, true);
  EXPECT_NE(OptionsFile().find("GentleStart=0"), std::string::npos) << OptionsFile();
}

TEST_F(OptionsViewTest, TheBackKeyLeavesTheViewAndTheMenuTakesTapsAgain) {
  Load();
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_TRUE(Panel("OptionsPanel").interactable);
  Key("Escape");
  RunFor(SLIDE_TIME);
  EXPECT_FALSE(Panel("OptionsPanel").interactable);
  Press("MenuPanel/PlayButton");
  EXPECT_TRUE(Game().IsGameStarted());
}

TEST_F(OptionsViewTest, TheMirroredPadTypesTheDigitUnderTheFinger) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "LeftHanded=1\n";
  UseDataFolder();
  StartRun(GameMode::CLASSIC);
  const float middle = static_cast<float>(engine.ScreenWidth()) / 2;
  EXPECT_GT(CentreX("GamePanel/ClassicMode/Key1"), middle) << "1 starts the top row on the right";
  EXPECT_LT(CentreX("GamePanel/ClassicMode/DeleteButton"), middle) << "delete is under the left thumb";
  for (int digit : {1, 5, 0, 7}) {
    const std::string key = "GamePanel/ClassicMode/Key" + std::to_string(digit);
    ScreenRect rect{};
    ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->ScreenRectOf(*Scene::Find("Canvas/" + key), rect));
    // Screen rects run from the top; taps from the bottom.
    Tap(rect.x + rect.w / 2, static_cast<float>(engine.ScreenHeight()) - (rect.y + rect.h / 2));
    EXPECT_EQ(Label("GamePanel/AnswerText"), std::to_string(digit)) << "tapped the key of " << digit;
    Press("ClassicMode/DeleteButton");
  }
}

TEST_F(OptionsViewTest, SchoolSignsWriteTheQuestionAsTheChildsSchoolDoes) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "SchoolSigns=1\n";
  UseDataFolder();
  // German, with multiplication alone.
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Language", 1}, {"Summation", 0}, {"Subtraction", 0}, {"Division", 0}});
  EXPECT_NE(Label("GamePanel/AnswerText").find("\u00B7"), std::string::npos) << Label("GamePanel/AnswerText");
}

TEST_F(OptionsViewTest, AGentleStartSlowsTheCreepForAMinuteAndShowsOnTheScore) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "GentleStart=1\n";
  UseDataFolder();
  StartRun(GameMode::MULTIPLE_CHOICE);
  EXPECT_NE(Scene::Find("Canvas/GamePanel/GentleStart"), nullptr) << "the badge beside the score";
  EXPECT_FLOAT_EQ(TheLaser().creepFactor, OptionsView::GENTLE_CREEP_FACTOR);
  // Frames rather than game time: left alone, the robot burns and the continue offer stops the clock.
  Frames(static_cast<int>((OptionsView::GENTLE_START_SECONDS + 1) * 60));
  EXPECT_FLOAT_EQ(TheLaser().creepFactor, Time::GameTime() > OptionsView::GENTLE_START_SECONDS ? 1.0f : OptionsView::GENTLE_CREEP_FACTOR);
}

TEST_F(OptionsViewTest, TheGentleBadgeComesAndGoesWithItsSwitchWithoutARestart) {
  Load();
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  const std::string row = "OptionsPanel/Row-" + std::to_string(static_cast<int>(Option::GENTLE_START));
  for (bool shown : {true, false, true}) {
    Press(row);
    EXPECT_EQ(Scene::Find("Canvas/GamePanel/GentleStart") != nullptr, shown) << "switched " << (shown ? "on" : "off");
  }
}

TEST_F(OptionsViewTest, WithEveryOptionOffTheBadgeIsHiddenAndTheSignsAreTheGamesOwn) {
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Language", 1}, {"Summation", 0}, {"Subtraction", 0}, {"Division", 0}});
  EXPECT_EQ(Scene::Find("Canvas/GamePanel/GentleStart"), nullptr);
  EXPECT_NE(Label("GamePanel/AnswerText").find(" x "), std::string::npos) << Label("GamePanel/AnswerText");
}

}  // namespace
}  // namespace game_scene
