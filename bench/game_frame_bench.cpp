// CPU per frame of the real game scene in a window (run under `xvfb-run -a -s "-screen 0 1280x1024x24"` with
// --benchmark_filter=GameFrame): the menu and a run, each frame drawn, and the menu standing still (not drawn).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/store.h"
#include "run/game_manager.h"
#include "shell/auto_player.h"
#include "shell/component_registration.h"

namespace {

constexpr int WIDTH = 540;  // the game's default window
constexpr int HEIGHT = 960;
constexpr int WARM_UP_FRAMES = 300;  // the menu has slid in and the pictures have their rasters
constexpr float ACCURACY = 0.9f;

enum class View { MenuDrawn, MenuStill, Run };

void RunFrames(Engine& engine, int frames, bool play) {
  for (int i = 0; i < frames; ++i) {
    engine.Time().targetFrameRate = 0;  // unpaced: the game scene asks for its own rate
    if (play) EnsureAutoPlayer(engine, ACCURACY);
    engine.RunFrame();
  }
}

void BM_GameFrameWindow(benchmark::State& state) {
  PrepareBenchmarks();
  const auto view = static_cast<View>(state.range(0));
  Engine engine(Engine::Options{false, 1, WIDTH, HEIGHT});
  engine.SetStore(std::make_unique<Store>());
  const char* driver = nullptr;
  if (InstallPlatformSubsystems(engine, {false, WIDTH, HEIGHT})) driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  Renderer* renderer = engine.GetSubsystem<Renderer>();
  engine.AddScene("Bootstrap", "scenes/bootstrap.json");
  engine.AddScene("Game", "scenes/game.json");
  engine.LoadSceneNow(0);
  engine.Time().targetFrameRate = 0;  // unpaced: measure the work, not the wait
  RunFrames(engine, WARM_UP_FRAMES, false);
  const bool play = view == View::Run;
  if (play) {
    if (auto* game = engine.FindObjectOfType<GameManager>()) game->ClickStart();
    RunFrames(engine, WARM_UP_FRAMES, true);
  }
  double seconds = 0;
  for (auto _ : state) {
    engine.Time().targetFrameRate = 0;  // the game scene asks for its own rate; a still window rests
    if (view != View::MenuStill) renderer->Invalidate();
    if (play) EnsureAutoPlayer(engine, ACCURACY);
    const double start = ThreadSeconds();
    engine.RunFrame();
    seconds += ThreadSeconds() - start;
  }
  state.counters["cpu_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
  state.SetLabel(view == View::MenuDrawn ? "menu, drawn" : view == View::MenuStill ? "menu, still" : "run, drawn");
}
BENCHMARK(BM_GameFrameWindow)
    ->ArgName("view")
    ->Arg(static_cast<int>(View::MenuDrawn))
    ->Arg(static_cast<int>(View::MenuStill))
    ->Arg(static_cast<int>(View::Run))
    ->Unit(benchmark::kMillisecond);

}  // namespace
