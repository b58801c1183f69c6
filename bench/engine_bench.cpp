// Engine core benchmarks: headless frames of a 1,000-object scene, and loading the real game scene.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/registry.h"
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

}  // namespace

BENCHMARK_MAIN();
