// Larger text in the reading font with larger buttons and the gentle start's badge, the hardest case for the
// layout: in every language, view and screen shape each text on show stays inside its box with every word
// whole, and at the reference it is never set smaller than the game's readable size.
#include <memory>
#include <string>
#include <tuple>

#include "menus/xml_parser.h"
#include "options/options_scene.h"
#include "options/options_view.h"
#include "platform/renderer.h"
#include "platform/text_renderer.h"
#include "platform/ui_layout.h"

namespace game_scene {
namespace {

// Multiplied by a label's canvas scale this gives pixels; at a scale of 1 the least size accepted
// is 39.5.
constexpr float READABLE_CANVAS_UNITS = 40;

struct ScreenShape {
  int width;
  int height;
};

// The parameter pairs a language's index, which goes into the stored settings, with the screen
// shape, which SetUp gives to the engine.
class LargerTextTest : public OptionsSceneTest, public testing::WithParamInterface<std::tuple<int, ScreenShape>> {
 protected:
  // The renderer is added before any scene loads, as the tests ask it for the font in use and for
  // the fit of the world labels.
  LargerTextTest() { engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr)); }
  void SetUp() override {
    OptionsSceneTest::SetUp();
    const ScreenShape shape = std::get<1>(GetParam());
    engine.SetScreenSize(shape.width, shape.height);
    WriteOptions("LargerText=1\nDyslexicFont=1\nLargerButtons=1\nGentleStart=1\n");
  }
  // The language comes from the test's parameter, and the scores are five and six digits long, so
  // a label that shows them has long text to fit.
  std::vector<std::pair<std::string, int>> Stored(GameMode mode) const {
    return {{"Language", std::get<0>(GetParam())}, {"GameMode", static_cast<int>(mode)},
            {"HighScoreClassic", 123456}, {"LastScoreClassic", 98765}, {"HighScoreTrueFalse", 77777}};
  }

  // Every label of the canvas on show now and every world label on screen; returns how many there were.
  int ExpectFitting(const std::string& view) {
    UiLayout layout;
    layout.Build(engine);
    int checked = 0;
    // Labels that are faded out, or for which no fit can be given, are passed over without being
    // counted.
    for (const UiNode& node : layout.Nodes()) {
      LabelFit fit;
      if (!node.text || node.alpha < UiSystem::VISIBLE_ALPHA ||
          !engine.GetSubsystem<UiSystem>()->LabelFitOf(*node.object, fit))
        continue;
      ExpectFit(view, *node.text, fit, READABLE_CANVAS_UNITS * node.canvasScale);
      ++checked;
    }
    // A text with a RectTransform belongs to the canvas and was handled by the loop above, so this
    // one leaves it out. World labels have no canvas scale; a readable size of 0 makes the size
    // check hold for them, which leaves only the check that they fit.
    for (Text* text : Scene::FindObjectsOfType<Text>()) {
      LabelFit fit;
      if (text->gameObject->GetComponent<RectTransform>() || !engine.GetSubsystem<Renderer>()->WorldLabelFit(*text, fit))
        continue;
      ExpectFit(view, *text, fit, 0);
      ++checked;
    }
    return checked;
  }

  void ExpectFit(const std::string& view, const Text& text, const LabelFit& fit, float readable) {
    const std::string where = view + ": " + text.gameObject->Path() + " \"" + text.text + "\"";
    EXPECT_TRUE(fit.fitsWhole) << where << " spills out of its box at " << fit.size << " px";
    // Among the shapes listed below only 1080 x 1920 is this wide. On the others a label still has
    // to fit, but its size has no lower limit.
    if (std::get<1>(GetParam()).width == 1080) {
      EXPECT_GE(fit.size, readable - 0.5f) << where;
    }
  }
};

TEST_P(LargerTextTest, TheMenuTheRobotViewAndTheOptions) {
  Load(Stored(GameMode::CLASSIC));
  // Everything measured afterwards depends on the reading font being in use, so the test stops
  // here without it.
  ASSERT_TRUE(engine.GetSubsystem<Renderer>()->Texts().PrefersReadingFace());
  // The counts keep the test from passing on an empty view, where no label would be checked at
  // all.
  EXPECT_GT(ExpectFitting("menu"), 10);
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectFitting("robot view"), 10);
  Press("CustomizationPanel/BackButton");
  RunFor(SLIDE_TIME);
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectFitting("options"), PlayerOptions::NUMBER_OF_OPTIONS);
}

TEST_P(LargerTextTest, TheGameOfEveryModeWithItsDialogs) {
  // Each round starts a new run over the continue offer left by the round before. Both dialogs are
  // checked in every mode, for fit alone and not for a number of labels.
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    StartRun(mode, Stored(mode));
    RunFor(mode == GameMode::CLASSIC ? 4 : 1);
    EXPECT_GT(ExpectFitting(std::string("run of ") + GameModeName(mode)), 2);
    Press("GamePanel/PauseButton");
    ExpectFitting("pause");
    Press("PausePanel/ResumeButton");
    Game().AskToContinue();
    engine.RunFrame();
    ExpectFitting("continue offer");
  }
}

// Every language is combined with each of the five shapes. Range leaves out its upper end, so the
// indexes run from 0 to NUMBER_OF_LANGUAGES - 1 and are valid for LanguageDirs, which names the
// tests.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndShapes, LargerTextTest,
    testing::Combine(testing::Range(0, XMLParser::NUMBER_OF_LANGUAGES),
                     testing::Values(ScreenShape{1080, 1920}, ScreenShape{540, 960}, ScreenShape{1280, 720},
                                     ScreenShape{2000, 900}, ScreenShape{360, 640})),
    [](const testing::TestParamInfo<std::tuple<int, ScreenShape>>& info) {
      const ScreenShape shape = std::get<1>(info.param);
      return std::string(XMLParser::LanguageDirs()[std::get<0>(info.param)]) + "_" + std::to_string(shape.width) +
             "x" + std::to_string(shape.height);
    });

}  // namespace
}  // namespace game_scene
