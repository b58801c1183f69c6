// The real scene's layout in every view: buttons big enough for a child's finger and never covered by another widget.
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui_layout.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

// 48 dp at the 1080 x 1920 reference.
constexpr float MIN_BUTTON_SIDE = 144;
// Canvas units between two pictures of a dialog that lie side by side (buttons, key caps, symbols).
constexpr float DIALOG_GAP = 8;

struct ScreenCase {
  const char* name;
  int width;
  int height;
  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }
};

// Phones of two shapes, a tablet and a landscape desktop window.
constexpr ScreenCase SCREENS[] = {{"Phone9x16", 540, 960}, {"Phone9x19", 540, 1170}, {"Tablet3x4", 768, 1024},
                                  {"Landscape16x9", 1280, 720}};

class SceneLayoutTest : public GameSceneTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override { engine.SetScreenSize(GetParam().width, GetParam().height); }

  // Checks every visible button of the panel: its size, and that a tap on its centre reaches it.
  void ExpectButtonsUsable(const std::string& panelName) {
    const GameObject* panel = Scene::Find("Canvas/" + panelName);
    ASSERT_NE(panel, nullptr) << panelName;
    const float minSide = MIN_BUTTON_SIDE * CanvasScaleFactor(Scene::FindObjectOfType<CanvasScaler>(),
                                                              static_cast<float>(engine.ScreenWidth()),
                                                              static_cast<float>(engine.ScreenHeight()));
    UiLayout layout;
    layout.Build(engine);
    int checked = 0;
    for (size_t i = 0; i < layout.Nodes().size(); ++i) {
      const UiNode& node = layout.Nodes()[i];
      if (!node.button || node.alpha < UiSystem::VISIBLE_ALPHA || !Below(node.object, panel)) continue;
      ++checked;
      const std::string path = node.object->Path();
      EXPECT_GE(node.box.w, minSide - 0.5f) << path;
      EXPECT_GE(node.box.h, minSide - 0.5f) << path;
      EXPECT_EQ(layout.ClickTargetAt(node.box.Centre()), static_cast<int>(i)) << path << " is covered at its centre";
    }
    EXPECT_GT(checked, 0) << "no visible button in " << panelName;
  }

  // No two pictures of the dialog touch, unless one lies inside the other (a button on its card, an icon on
  // its button).
  void ExpectPicturesApart(const std::string& panelName) {
    const GameObject* panel = Scene::Find("Canvas/" + panelName);
    UiLayout layout;
    layout.Build(engine);
    std::vector<const UiNode*> pictures;
    for (const UiNode& node : layout.Nodes())
      if (node.image && node.image->enabled && !node.image->sprite.Empty() &&
          node.alpha >= UiSystem::VISIBLE_ALPHA && Below(node.object, panel))
        pictures.push_back(&node);
    ASSERT_GT(pictures.size(), 2u) << panelName;
    for (size_t i = 0; i < pictures.size(); ++i)
      for (size_t j = i + 1; j < pictures.size(); ++j) {
        const UiBox& a = pictures[i]->box;
        const UiBox& b = pictures[j]->box;
        if (Holds(a, b) || Holds(b, a)) continue;
        const float gap = DIALOG_GAP * pictures[i]->canvasScale;
        const bool apart = a.x + a.w + gap <= b.x || b.x + b.w + gap <= a.x || a.y + a.h + gap <= b.y ||
                           b.y + b.h + gap <= a.y;
        EXPECT_TRUE(apart) << pictures[i]->object->Path() << " touches " << pictures[j]->object->Path();
      }
  }

  static bool Holds(const UiBox& outer, const UiBox& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
  }

  // Every visible widget of the panel lies wholly to the left of the screen.
  void ExpectOffScreenToTheLeft(const std::string& panelName) {
    const GameObject* panel = Scene::Find("Canvas/" + panelName);
    UiLayout layout;
    layout.Build(engine);
    int checked = 0;
    for (const UiNode& node : layout.Nodes()) {
      if (node.alpha < UiSystem::VISIBLE_ALPHA || !Below(node.object, panel) || node.object == panel) continue;
      ++checked;
      EXPECT_LE(node.box.x + node.box.w, 0.5f) << node.object->Path() << " still shows";
    }
    EXPECT_GT(checked, 0);
  }

  static bool Below(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent())
      if (o == ancestor) return true;
    return false;
  }
};

TEST_P(SceneLayoutTest, TheMenuAndTheRobotView) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode);
    ExpectButtonsUsable("MenuPanel");
  }
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  ExpectButtonsUsable("CustomizationPanel");
  ExpectOffScreenToTheLeft("MenuPanel");
}

TEST_P(SceneLayoutTest, ThePlayerChooserAndTheParentsLock) {
  Load();
  Press("MenuPanel/PlayersButton");
  ExpectButtonsUsable("PlayersPanel");
  Press("PlayersPanel/LockRow");
  Press("PlayersPanel/LockRow");  // opening the lock for good asks its question
  ExpectButtonsUsable("LockPanel");
}

TEST_P(SceneLayoutTest, TheGameViewOfEveryModeAndItsDialogs) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    StartRun(mode);
    ExpectButtonsUsable("GamePanel");
    Press("GamePanel/PauseButton");
    ExpectButtonsUsable("PausePanel");
    ExpectPicturesApart("PausePanel");
    Press("PausePanel/ResumeButton");
    Game().AskToContinue();
    engine.RunFrame();
    ExpectButtonsUsable("ContinuePanel");
    ExpectPicturesApart("ContinuePanel");
    Press("ContinuePanel/DeclineButton");
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneLayoutTest, testing::ValuesIn(SCREENS),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_scene
