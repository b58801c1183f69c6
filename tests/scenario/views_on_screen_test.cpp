// Every picture of the view on show lies wholly on the screen, at every screen shape a child may hold: a card
// that runs a few pixels past the edge loses its border and looks cut off.
#include <ostream>
#include <string>

#include "platform/ui_layout.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

struct ScreenShape {
  int width;
  int height;
  friend void PrintTo(const ScreenShape& s, std::ostream* out) { *out << s.width << "x" << s.height; }
};

class ViewsOnScreenTest : public GameSceneTest, public testing::WithParamInterface<ScreenShape> {
 protected:
  void SetUp() override { engine.SetScreenSize(GetParam().width, GetParam().height); }

  // Checks each visible picture below the panel; returns how many there were.
  int ExpectPicturesOnScreen(const std::string& panelName) {
    const GameObject* panel = Scene::Find("Canvas/" + panelName);
    EXPECT_NE(panel, nullptr) << panelName;
    constexpr float EDGE = 0.5f;
    const auto width = static_cast<float>(engine.ScreenWidth());
    const auto height = static_cast<float>(engine.ScreenHeight());
    UiLayout layout;
    layout.Build(engine);
    int checked = 0;
    for (const UiNode& node : layout.Nodes()) {
      if (!node.image || !node.image->enabled || node.image->sprite.Empty() ||
          node.alpha < UiSystem::VISIBLE_ALPHA || !Below(node.object, panel))
        continue;
      ++checked;
      const UiBox& b = node.box;
      EXPECT_TRUE(b.x >= -EDGE && b.y >= -EDGE && b.x + b.w <= width + EDGE && b.y + b.h <= height + EDGE)
          << panelName << ": " << node.object->Path() << " runs off the screen: x " << b.x << " to " << b.x + b.w
          << ", y " << b.y << " to " << b.y + b.h;
    }
    return checked;
  }

  static bool Below(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent())
      if (o == ancestor) return true;
    return false;
  }
};

TEST_P(ViewsOnScreenTest, TheMenuOfEveryModeTheRobotViewAndTheOptions) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode);
    EXPECT_GT(ExpectPicturesOnScreen("MenuPanel"), 10);
  }
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectPicturesOnScreen("CustomizationPanel"), 10);
  Press("CustomizationPanel/BackButton");
  RunFor(SLIDE_TIME);
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectPicturesOnScreen("OptionsPanel"), 10);
}

TEST_P(ViewsOnScreenTest, TheGameViewOfEveryMode) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    StartRun(mode);
    EXPECT_GT(ExpectPicturesOnScreen("GamePanel"), 3);
  }
}

// The true/false zones mark where taps answer; the score, the difficulty, the spree's flame and the pause button
// stand beside them, never on their dashed edges.
TEST_P(ViewsOnScreenTest, TheTrueFalseZonesKeepClearOfTheHud) {
  StartRun(GameMode::TRUE_FALSE);
  UiLayout layout;
  layout.Build(engine);
  auto box = [&](const std::string& path) {
    const int index = layout.IndexOf(Scene::Find("Canvas/GamePanel/" + path));
    EXPECT_GE(index, 0) << path;
    return index < 0 ? UiBox{} : layout.Nodes()[index].box;
  };
  for (const char* zone : {"TrueFalseMode/TrueZone", "TrueFalseMode/FalseZone"})
    for (const char* hud : {"ScoreBack", "DifficultyBack", "SpreeMeter/Track", "SpreeMeter/Flame", "PauseButton"}) {
      const UiBox a = box(zone), b = box(hud);
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << zone << " runs under " << hud;
    }
}

// Phones from the smallest to 21:9, a tablet, and landscape windows up to an ultra-wide one.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, ViewsOnScreenTest,
                         testing::Values(ScreenShape{360, 640}, ScreenShape{540, 960}, ScreenShape{1080, 1920},
                                         ScreenShape{1080, 2400}, ScreenShape{1080, 2520}, ScreenShape{800, 1280},
                                         ScreenShape{1280, 720}, ScreenShape{2000, 900}),
                         [](const testing::TestParamInfo<ScreenShape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game_scene
