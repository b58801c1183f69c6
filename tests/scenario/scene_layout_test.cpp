// The real scene's layout in every view: buttons big enough for a child's finger and never covered by another widget.
#include <string>

#include "platform/ui_layout.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

// 48 dp at the 1080 pixels wide reference.
constexpr float MIN_BUTTON_SIDE = 144;
constexpr float REFERENCE_WIDTH = 1080;

class SceneLayoutTest : public GameSceneTest {
 protected:
  // Checks every visible button of the panel: its size, and that a tap on its centre reaches it.
  void ExpectButtonsUsable(const std::string& panelName) {
    const GameObject* panel = Scene::Find("Canvas/" + panelName);
    ASSERT_NE(panel, nullptr) << panelName;
    const float minSide = MIN_BUTTON_SIDE * static_cast<float>(engine.ScreenWidth()) / REFERENCE_WIDTH;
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

  static bool Below(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent())
      if (o == ancestor) return true;
    return false;
  }
};

TEST_F(SceneLayoutTest, TheMenuAndTheRobotView) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode);
    ExpectButtonsUsable("MenuPanel");
  }
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  ExpectButtonsUsable("CustomizationPanel");
}

TEST_F(SceneLayoutTest, TheGameViewOfEveryModeAndItsDialogs) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    StartRun(mode);
    ExpectButtonsUsable("GamePanel");
    Press("GamePanel/PauseButton");
    ExpectButtonsUsable("PausePanel");
    Press("PausePanel/ResumeButton");
    Game().AskToContinue();
    engine.RunFrame();
    ExpectButtonsUsable("ContinuePanel");
    Press("ContinuePanel/DeclineButton");
  }
}

}  // namespace
}  // namespace game_scene
