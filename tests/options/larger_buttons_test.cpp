// Larger buttons: in every view at every screen shape each widget a child can press is at least 64 dp each way
// (a dp is 2.625 canvas units of the 1080 x 1920 reference), and no two of them overlap.
#include <string>
#include <vector>

#include "options/options_scene.h"
#include "progress/progress_record.h"
#include "platform/screen_rect.h"
#include "platform/ui_layout.h"

namespace game_scene {
namespace {

// This comes to 168 canvas units. It is turned into pixels by the canvas scale of each node, so at
// a scale of 0.5 the least side is 84 pixels before the tolerance.
constexpr float TARGET_CANVAS_UNITS = 64 * 2.625f;

struct ScreenShape {
  int width;
  int height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenShape. With it a failure names the shape as 540x960 instead of dumping its bytes.
void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }

class LargerButtonsTest : public OptionsSceneTest, public testing::WithParamInterface<ScreenShape> {
 protected:
  // The base class comes first because it points the engine at the data folder. Screen size and
  // options are both set before a test loads the scene, as the options are read at loading.
  void SetUp() override {
    OptionsSceneTest::SetUp();
    engine.SetScreenSize(GetParam().width, GetParam().height);
    WriteOptions("LargerButtons=1\n");
  }

  // Every button and slider on screen that a tap at its centre reaches now; returns how many there were.
  int ExpectLargeApart(const std::string& view) {
    // The targets gathered below point into this layout's nodes, so the layout has to outlive
    // them, and no frame is run while they are in use.
    UiLayout layout;
    layout.Build(engine);
    std::vector<const UiNode*> targets;
    for (size_t i = 0; i < layout.Nodes().size(); ++i) {
      const UiNode& node = layout.Nodes()[i];
      if (!(node.button || node.slider) || node.alpha < UiSystem::VISIBLE_ALPHA || !node.interactable) continue;
      const Vector2 centre = node.box.Centre();
      const bool onScreen = centre.x >= 0 && centre.x <= static_cast<float>(engine.ScreenWidth()) && centre.y >= 0 &&
                            centre.y <= static_cast<float>(engine.ScreenHeight());
      // A button under a dialog gives up its centre to another node, so it is left out here and
      // not measured. A button that is covered by mistake therefore shows up only as a lower
      // count, which is why the callers check the number returned.
      if (!onScreen || layout.ClickTargetAt(centre) != static_cast<int>(i)) continue;
      targets.push_back(&node);
    }
    for (const UiNode* node : targets) {
      ScreenRect rect{};
      EXPECT_TRUE(engine.GetSubsystem<UiSystem>()->ScreenRectOf(*node->object, rect)) << node->object->Path();
      // The half pixel forgives rounding: at a canvas scale of 0.5 a side of 83.5 pixels still
      // passes.
      const float least = TARGET_CANVAS_UNITS * node->canvasScale - 0.5f;
      EXPECT_GE(rect.w, least) << view << ": " << node->object->Path() << " is too narrow";
      EXPECT_GE(rect.h, least) << view << ": " << node->object->Path() << " is too low";
      EXPECT_TRUE(OnScreen(rect)) << view << ": " << node->object->Path() << " runs off the screen: x "
                                  << rect.x << ", width " << rect.w;
    }
    // Starting b after a compares each pair once and no target with itself; twelve targets make 66
    // pairs.
    for (size_t a = 0; a < targets.size(); ++a)
      for (size_t b = a + 1; b < targets.size(); ++b)
        EXPECT_FALSE(Overlap(targets[a]->box, targets[b]->box))
            << view << ": " << targets[a]->object->Path() << " overlaps " << targets[b]->object->Path();
    return static_cast<int>(targets.size());
  }

  bool OnScreen(const ScreenRect& rect) const {
    constexpr float EDGE = 0.5f;
    return rect.x >= -EDGE && rect.y >= -EDGE &&
           rect.x + rect.w <= static_cast<float>(engine.ScreenWidth()) + EDGE &&
           rect.y + rect.h <= static_cast<float>(engine.ScreenHeight()) + EDGE;
  }

  // Two boxes overlap only if they share more than TOUCH on both axes. If a ends at x 100 and b
  // begins at 99.6, then 99.5 > 99.6 fails and they count as neighbours; with b beginning at 99
  // the x test holds and the y test decides.
  static bool Overlap(const UiBox& a, const UiBox& b) {
    constexpr float TOUCH = 0.5f;  // pixels two neighbours may share at an edge
    return a.x + a.w - TOUCH > b.x && b.x + b.w - TOUCH > a.x && a.y + a.h - TOUCH > b.y && b.y + b.h - TOUCH > a.y;
  }
};

// Each view is measured after its slide has run out, when its widgets are at rest. The way back to
// the menu is needed because the options are opened from there.
TEST_P(LargerButtonsTest, TheMenuTheRobotViewAndTheOptions) {
  Load();
  EXPECT_GE(ExpectLargeApart("menu"), 14);
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  EXPECT_GE(ExpectLargeApart("robot view"), 13);
  Press("CustomizationPanel/BackButton");
  RunFor(SLIDE_TIME);
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_EQ(ExpectLargeApart("options"), PlayerOptions::NUMBER_OF_OPTIONS + 1);
}

// AskToContinue is called directly and not through a press, so a frame is run before the offer is
// measured. Counts of two mean that the choices beneath a dialog can't be reached.
TEST_P(LargerButtonsTest, ThePadTheChoicesAndTheDialogs) {
  StartRun(GameMode::CLASSIC);
  EXPECT_EQ(ExpectLargeApart("number pad"), 12) << "ten digits, delete and pause";
  StartRun(GameMode::MULTIPLE_CHOICE);
  EXPECT_EQ(ExpectLargeApart("choices"), 5) << "four choices and pause";
  Press("GamePanel/PauseButton");
  EXPECT_EQ(ExpectLargeApart("pause"), 2);
  Press("PausePanel/ResumeButton");
  Game().AskToContinue();
  engine.RunFrame();
  EXPECT_EQ(ExpectLargeApart("continue offer"), 2);
}

// The progress record joins the engine before the scene loads, so that it is there when the scene
// is set up.
TEST_P(LargerButtonsTest, ThePlayerChooserAndTheParentsLock) {
  engine.AddSubsystem(std::make_unique<ProgressRecord>(folder));
  Load();
  Press("MenuPanel/PlayersButton");
  Press("PlayersPanel/AddButton");
  Key("Return");
  EXPECT_EQ(ExpectLargeApart("chooser"), 11) << "back, two players, four buttons, three switches and clear";
  Press("PlayersPanel/LockRow");
  Press("PlayersPanel/RenameButton");
  EXPECT_EQ(ExpectLargeApart("parents' lock"), 13) << "ten digits, delete, OK and cancel";
}

TEST_P(LargerButtonsTest, TheLeftHandedPadStaysLargeAndMirrored) {
  // Writing replaces the whole file from SetUp, so LargerButtons has to be named again or the pad
  // would be tested at its ordinary size.
  WriteOptions("LargerButtons=1\nLeftHanded=1\n");
  StartRun(GameMode::CLASSIC);
  EXPECT_EQ(ExpectLargeApart("left-handed pad"), 12);
  ScreenRect one{}, del{};
  auto* ui = engine.GetSubsystem<UiSystem>();
  ASSERT_TRUE(ui->ScreenRectOf(*Scene::Find("Canvas/GamePanel/ClassicMode/Key1"), one));
  ASSERT_TRUE(ui->ScreenRectOf(*Scene::Find("Canvas/GamePanel/ClassicMode/DeleteButton"), del));
  EXPECT_GT(one.x, del.x) << "delete stays under the left thumb";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, LargerButtonsTest,
                         testing::Values(ScreenShape{540, 960}, ScreenShape{1080, 1920},
                                         ScreenShape{1280, 720}, ScreenShape{1080, 2400},
                                         ScreenShape{360, 640}, ScreenShape{800, 1280},
                                         ScreenShape{2000, 900}),
                         [](const testing::TestParamInfo<ScreenShape>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names
                           // and needs each to be unique, so a shape listed twice would be
                           // refused.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game_scene
