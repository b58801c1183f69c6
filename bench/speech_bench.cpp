// The frame in which a question starts being read aloud, on the real game scene headless (Choices, the reader
// on): its wall time against the 60 Hz frame budget, the worst frame while the words are being made, and how
// long espeak-ng took to make them on its own thread.
#include <chrono>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/speech.h"
#include "platform/store.h"
#include "presentation/question_reader.h"
#include "questions/question_platform.h"
#include "run/game_manager.h"

namespace {

constexpr int WARM_UP_FRAMES = 120;
// Headless frames take far less than a real one, so the frames while the words are made are spaced out.
constexpr auto FRAME_SPACING = std::chrono::milliseconds(2);
constexpr int MAX_FRAMES_TO_HEAR = 2500;  // five seconds: far more than the words take to make

double MillisecondsOf(Engine& engine) {
  auto start = std::chrono::steady_clock::now();
  engine.RunFrame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FrameThatStartsSpeech(benchmark::State& state) {
  PrepareBenchmarks();
  Engine engine;
  engine.SetStore(std::make_unique<Store>());
  engine.GetStore().SetInt("GameMode", static_cast<int>(GameMode::MULTIPLE_CHOICE));
  InstallPlatformSubsystems(engine, {true, 540, 960});
  engine.AddScene("Bootstrap", "scenes/bootstrap.json");
  engine.AddScene("Game", "scenes/game.json");
  engine.LoadSceneNow(1);
  engine.RunFrame();
  Speech* speech = engine.GetSubsystem<Speech>();
  auto* reader = engine.FindObjectOfType<QuestionReader>();
  auto* game = engine.FindObjectOfType<GameManager>();
  if (!speech || !reader || !game) {
    state.SkipWithError("the game scene has no reader");
    return;
  }
  reader->enabled = true;
  game->ClickStart();
  for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame();
  double synthesis = 0, worst = 0, spoken = 0;
  for (auto _ : state) {
    game->GetOnlyPlatform()->AskAgain();  // a new question, as after a wrong answer
    const double startFrame = MillisecondsOf(engine);
    state.SetIterationTime(startFrame / 1e3);
    worst = std::max(worst, startFrame);
    for (int i = 0; i < MAX_FRAMES_TO_HEAR && !speech->Last().ready; ++i) {
      std::this_thread::sleep_for(FRAME_SPACING);
      worst = std::max(worst, MillisecondsOf(engine));
    }
    synthesis += speech->Last().synthesisMilliseconds;
    spoken += speech->Last().seconds;
  }
  state.counters["synthesis_ms"] = synthesis / static_cast<double>(state.iterations());
  state.counters["speech_s"] = spoken / static_cast<double>(state.iterations());
  state.counters["worst_frame_ms"] = worst;
  state.counters["budget_ms"] = 1000.0 / 60;
}
BENCHMARK(BM_FrameThatStartsSpeech)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
