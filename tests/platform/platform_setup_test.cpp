// The platform brought up in two steps, as a start cut into short tasks does it: the window first, then the
// drawing into that window, the UI, sound and physics, the same as in one.
#include <gtest/gtest.h>

#include "platform/audio_system.h"
#include "platform/engine.h"
#include "platform/physics_system.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/ui_system.h"
#include "platform/window.h"

namespace {

constexpr int WIDTH = 120;
constexpr int HEIGHT = 200;

TEST(PlatformSetupTest, InTwoStepsTheWindowComesFirstAndTheDrawingThenGoesIntoIt) {
  for (const bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "in a window");
    Engine engine;
    const PlatformSettings settings{headless, WIDTH, HEIGHT, false};
    Renderer::Backend backend = Renderer::Backend::Software;
    ASSERT_TRUE(InstallWindow(engine, settings, backend));
    EXPECT_EQ(engine.GetSubsystem<WindowSystem>() == nullptr, headless);
    EXPECT_EQ(backend == Renderer::Backend::Headless, headless);
    EXPECT_EQ(engine.GetSubsystem<Renderer>(), nullptr) << "nothing drawn yet";
    EXPECT_EQ(engine.ScreenWidth(), WIDTH);

    InstallDrawingAndSound(engine, settings, backend);
    const Renderer* renderer = engine.GetSubsystem<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->Ready());
    EXPECT_EQ(renderer->GetBackend(), backend);
    EXPECT_EQ(renderer->OutputWidth(), WIDTH) << "drawn at the window's size";
    EXPECT_TRUE(engine.GetSubsystem<UiSystem>() && engine.GetSubsystem<AudioSystem>() &&
                engine.GetSubsystem<PhysicsSystem>());
  }
}

}  // namespace
