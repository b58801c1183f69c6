// Words a child can read: at the 1080 x 1920 reference every text on show in every view and language is set
// at 40 px or more (about 15 sp on a phone) and stays inside its box with every word whole.
#include <memory>
#include <string>
#include <vector>

#include "menus/xml_parser.h"
#include "platform/renderer.h"
#include "platform/ui_layout.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

constexpr float READABLE_PX = 40;
constexpr int REFERENCE_WIDTH = 1080;
constexpr int REFERENCE_HEIGHT = 1920;

class ReadableTextTest : public GameSceneTest, public testing::WithParamInterface<int> {
 protected:
  ReadableTextTest() {
    engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr));
    engine.SetScreenSize(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  }

  std::vector<std::pair<std::string, int>> Stored(GameMode mode) const {
    return {{"Language", GetParam()}, {"GameMode", static_cast<int>(mode)}, {"HighScoreClassic", 123456},
            {"LastScoreClassic", 98765}, {"HighScoreMultipleChoice", 54321}, {"HighScoreTrueFalse", 77777}};
  }

  // Every label of the canvas that shows now (a view slid aside included), and every world label on screen;
  // returns how many there were.
  int ExpectReadable(const std::string& view) {
    UiLayout layout;
    layout.Build(engine);
    int checked = 0;
    for (const UiNode& node : layout.Nodes()) {
      if (!node.text || node.alpha < UiSystem::VISIBLE_ALPHA) continue;
      LabelFit fit;
      if (!engine.GetSubsystem<UiSystem>()->LabelFitOf(*node.object, fit)) continue;
      ExpectFit(view, node.object->Path(), node.text->text, fit);
      ++checked;
    }
    for (Text* text : Scene::FindObjectsOfType<Text>()) {
      LabelFit fit;
      if (text->gameObject->GetComponent<RectTransform>() ||
          !engine.GetSubsystem<Renderer>()->WorldLabelFit(*text, fit))
        continue;
      ExpectFit(view, text->gameObject->Path(), text->text, fit);
      ++checked;
    }
    return checked;
  }

  static void ExpectFit(const std::string& view, const std::string& path, const std::string& text,
                        const LabelFit& fit) {
    EXPECT_GE(fit.size, READABLE_PX - 0.5f) << view << ": " << path << " \"" << text << "\"";
    EXPECT_TRUE(fit.fitsWhole) << view << ": " << path << " \"" << text << "\" spills out of its box";
  }

  void ExpectEveryHintReadable() {
    GameObject* dialogue = Scene::Find("Canvas/MenuPanel/RobotPanel/Dialogue");
    for (const std::string& hint : Game().GameTexts()->GetHints()) {
      dialogue->GetComponent<Text>()->text = hint;
      LabelFit fit;
      ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*dialogue, fit)) << hint;
      ExpectFit("hint", dialogue->Path(), hint, fit);
    }
  }

  // A run of the mode a few seconds in: the first box or question is up; in the classic mode a number that fits
  // no box stands typed and a right answer has put its points on a box.
  void ExpectRunReadable(GameMode mode) {
    StartRun(mode, Stored(mode));
    RunFor(mode == GameMode::CLASSIC ? 4 : 1);
    if (mode == GameMode::CLASSIC) {
      ExpectReadable("classic, first box");
      Type(Game().OpenPlatforms().front()->answer);
      Press("ClassicMode/Key9");
      Press("ClassicMode/Key9");
    }
    EXPECT_GT(ExpectReadable(std::string("run of ") + GameModeName(mode)), 2);
    Press("GamePanel/PauseButton");
    ExpectReadable("pause");
    Press("PausePanel/ResumeButton");
    Game().AskToContinue();
    engine.RunFrame();
    ExpectReadable("continue offer");
  }
};

TEST_P(ReadableTextTest, TheMenuOfEveryModeTheRobotViewAndTheHints) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode, Stored(mode));
    EXPECT_GT(ExpectReadable(std::string("menu of ") + GameModeName(mode)), 10);
  }
  ExpectEveryHintReadable();
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("robot view"), 10);
}

TEST_P(ReadableTextTest, ThePlayerChooserAndTheParentsLock) {
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  Press("MenuPanel/PlayersButton");
  EXPECT_GT(ExpectReadable("player chooser"), 5);
  Press("PlayersPanel/LockRow");
  Press("PlayersPanel/LockRow");
  EXPECT_GT(ExpectReadable("parents' lock"), 3);
}

TEST_P(ReadableTextTest, TheGameOfEveryModeWithItsDialogs) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) ExpectRunReadable(mode);
}

INSTANTIATE_TEST_SUITE_P(ElevenLanguages, ReadableTextTest, testing::Range(0, XMLParser::NUMBER_OF_LANGUAGES),
                         [](const testing::TestParamInfo<int>& info) { return XMLParser::LanguageDirs()[info.param]; });

}  // namespace
}  // namespace game_scene
