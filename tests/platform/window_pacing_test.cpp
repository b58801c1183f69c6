// A window paces its frames to the target rate; a frame over the budget costs only its own overrun.
#include <memory>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/window.h"

namespace {

// Frames per second of a window whose every frame takes `workSeconds`, on a clock of the test's own.
double PacedRate(double workSeconds) {
  Engine engine;
  auto made = std::make_unique<WindowSystem>(engine, 120, 200);
  WindowSystem* window = made.get();
  EXPECT_TRUE(window->Ok());
  engine.AddSubsystem(std::move(made));
  double now = 0;
  window->SetPaceClock({[&now] { return now; }, [&now](double seconds) { now += seconds; },
                        [&now](SDL_Event&, double seconds) {
                          now += seconds;
                          return false;
                        }});
  engine.Time().targetFrameRate = 60;
  int frames = 0;
  const double start = 1, end = 3;
  while (now < end) {
    now += workSeconds;
    engine.RunFrame();
    frames += now >= start && now < end;
  }
  return frames / (end - start);
}

TEST(WindowPacingTest, FramesKeepTheTargetRateAndALateFrameCostsOnlyItsOverrun) {
  struct Case {
    double work;
    double rate;
  };
  const Case cases[] = {{0.005, 60}, {0.016, 60}, {0.020, 50}, {0.040, 25}};
  for (const Case& c : cases) EXPECT_NEAR(PacedRate(c.work), c.rate, 1.5) << c.work * 1000 << " ms a frame";
}

}  // namespace
