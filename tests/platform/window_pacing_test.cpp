// A window paces its frames to the target rate; a frame over the budget costs only its own overrun.
#include <memory>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/window.h"

namespace {

struct PacedRun {
  double rate;     // frames per second between the first and the third second
  int frames;      // all of them
  int slowFrames;  // the ones that took slowWork
  uint64_t late;   // as the window counted them
};

// A window whose every frame takes `workSeconds`, every `slowEvery`-th (if any) `slowWork`, on a clock of the
// test's own.
PacedRun Paced(double workSeconds, int slowEvery = 0, double slowWork = 0) {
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
  PacedRun run{0, 0, 0, 0};
  int counted = 0;
  const double start = 1, end = 3;
  while (now < end) {
    const bool slow = slowEvery > 0 && ++run.frames % slowEvery == 0;
    if (slowEvery == 0) ++run.frames;
    run.slowFrames += slow;
    now += slow ? slowWork : workSeconds;
    engine.RunFrame();
    counted += now >= start && now < end;
  }
  run.rate = counted / (end - start);
  run.late = window->LateFrames();
  return run;
}

TEST(WindowPacingTest, FramesKeepTheTargetRateAndALateFrameCostsOnlyItsOverrun) {
  struct Case {
    double work;
    double rate;
  };
  const Case cases[] = {{0.005, 60}, {0.016, 60}, {0.020, 50}, {0.040, 25}};
  for (const Case& c : cases) EXPECT_NEAR(Paced(c.work).rate, c.rate, 1.5) << c.work * 1000 << " ms a frame";
}

// What a steady 60 means: no frame ended after the time its successor was due; an occasional slow one is
// counted, and a frame over the budget every time is late every time (but the first, which has no slot yet).
TEST(WindowPacingTest, FramesThatEndAfterTheirSlotAreCountedLate) {
  EXPECT_EQ(Paced(0.005).late, 0u);
  EXPECT_EQ(Paced(0.016).late, 0u);
  const PacedRun hiccups = Paced(0.005, 10, 0.030);
  EXPECT_GT(hiccups.slowFrames, 10);
  EXPECT_EQ(hiccups.late, static_cast<uint64_t>(hiccups.slowFrames));
  const PacedRun overBudget = Paced(0.020);
  EXPECT_EQ(overBudget.late, static_cast<uint64_t>(overBudget.frames - 1));
}

}  // namespace
