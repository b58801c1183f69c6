// Engine core benchmarks: headless frames of a 1,000-object scene, parsing the UI scene, loading the real game
// scene, and the Progress view's first opening, which builds its grids.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "progress/progress_view.h"
#include "shell/component_registration.h"

namespace {

class Spinner : public Component {
 public:
  static void Reflect(TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed); }
  void Update() override { gameObject->localRotation += speed * Time::DeltaTime(); }
  void FixedUpdate() override { gameObject->localPosition.y -= 0.01f; }
  float speed = 90;
};

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  PrepareHeadlessEnvironment();
  Log::SetMinimumLevel(LogLevel::Warning);
  RegisterAllComponents();
  Registry::Get().Add<Spinner>("BenchSpinner");
}

void BM_HeadlessFrame1000Objects(benchmark::State& state) {
  Prepare();
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = engine.CreateObject("Object" + std::to_string(i));
    o->AddComponent<Spinner>();
    o->AddComponent<Spinner>();
  }
  for (auto _ : state) engine.RunFrame();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_LoadGameScene(benchmark::State& state) {
  Prepare();
  Engine engine;
  engine.AddScene("Game", "scenes/game.json");
  for (auto _ : state) engine.LoadSceneNow(0);
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

// Reading and parsing the UI scene file, as a launch does ahead of building it.
void BM_PrepareGameUiScene(benchmark::State& state) {
  Prepare();
  for (auto _ : state) SceneLoader::Prepare("scenes/game_ui.json");
}
BENCHMARK(BM_PrepareGameUiScene)->Unit(benchmark::kMillisecond);

// The first opening of the Progress view in a freshly loaded game scene, without a record: the tap and the
// frame after it.
void BM_ProgressViewFirstOpening(benchmark::State& state) {
  Prepare();
  Engine engine;
  engine.AddScene("Game", "scenes/game.json");
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneNow(0);
    engine.RunFrame();
    ProgressView* view = engine.FindObjectOfType<ProgressView>();
    state.ResumeTiming();
    view->ClickProgressButton();
    engine.RunFrame();
  }
}
BENCHMARK(BM_ProgressViewFirstOpening)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
