// The record of answers: the time a frame's answers add to that frame, the file's size per 10,000 answers, and
// over a million answers the Progress view (its opening and its frames; its opening also over none) and the
// HTML report.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench_support.h"
#include "menus/xml_parser.h"
#include "platform/database.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/store.h"
#include "progress/mastery_map.h"
#include "progress/progress_record.h"
#include "progress/progress_view.h"
#include "reports/html_report.h"

namespace {

AskedQuestion Question(int k) {
  AskedQuestion q;
  q.operation = static_cast<CalculationType>(k % 4);
  q.left = 2 + k % 17, q.right = 2 + k % 13, q.result = q.left * q.right, q.answer = q.result;
  q.difficulty = 1 + k % 20;
  return q;
}

std::string FreshFolder() {
  char pattern[] = "/tmp/zibbit-bench-record-XXXXXX";
  return mkdtemp(pattern);
}

// One frame's end with `range(0)` answers queued (a busy frame has one or two).
void BM_RecordFrameOfAnswers(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  const std::string dir = FreshFolder();
  {
    ProgressRecord record(dir);
    record.RunStarted(GameMode::CLASSIC);
    record.EndFrame();
    int k = 0;
    for (auto _ : state) {
      for (int a = 0; a < state.range(0); ++a, ++k) record.AnswerJudged(Question(k), k % 3, k % 3 == 0, false, k, k);
      record.EndFrame();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordFrameOfAnswers)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// 10,000 answers, 2 a frame, then the file's size once its journal is folded in.
void BM_RecordSizePer10000Answers(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Warning);
  for (auto _ : state) {
    const std::string dir = FreshFolder();
    {
      ProgressRecord record(dir);
      record.RunStarted(GameMode::MULTIPLE_CHOICE);
      for (int k = 0; k < 10000; ++k) {
        record.AnswerJudged(Question(k), k, true, false, k, k);
        if (k % 2) record.EndFrame();
      }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir + "/" + ProgressRecord::FILE_NAME));
    std::filesystem::remove_all(dir);
  }
}
BENCHMARK(BM_RecordSizePer10000Answers)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- a record of a million answers

constexpr int64_t MILLION = 1000000;

// A million answers of every operation over the last 35 days, one every 3 s, written in one statement; made once
// and shared by the benchmarks below.
const std::string& MillionAnswerFolder() {
  static const std::string folder = [] {
    Log::SetMinimumLevel(LogLevel::Warning);
    const std::string dir = FreshFolder();
    { ProgressRecord schema(dir); }
    Database db;
    db.Open(dir + "/" + ProgressRecord::FILE_NAME, ProgressRecord::SCHEMA_VERSION);
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string fill =
        "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < " + std::to_string(MILLION - 1) +
        "), terms AS (SELECT k, k % 4 AS op, 2 + (k / 4) % 11 AS a, 2 + (k / 44) % 11 AS b,"
        " 2 + (k / 4) % 120 AS s, 2 + (k / 480) % 40 AS t FROM n)"
        " INSERT INTO answers(player_id, answered_at, mode, operation, left_operand, right_operand, result,"
        " hidden_term, difficulty, expected_answer, given_answer, correct, helped, answer_seconds, fact_left,"
        " fact_right) SELECT 1, " + std::to_string(now) + " - (" + std::to_string(MILLION) + " - k) * 3000,"
        " 'classic', CASE op WHEN 0 THEN 'addition' WHEN 1 THEN 'subtraction' WHEN 2 THEN 'multiplication'"
        " ELSE 'division' END,"
        " CASE op WHEN 0 THEN s WHEN 1 THEN s + t WHEN 2 THEN a ELSE a * b END,"
        " CASE op WHEN 0 THEN t WHEN 1 THEN t ELSE b END,"
        " CASE op WHEN 0 THEN s + t WHEN 1 THEN s WHEN 2 THEN a * b ELSE a END,"
        " 'result', 8, 0, 0, (k * 7) % 10 < 8, 0, 1 + k % 9,"
        " CASE op WHEN 0 THEN s WHEN 1 THEN s + t WHEN 2 THEN a ELSE b END,"
        " CASE op WHEN 0 THEN t WHEN 1 THEN t WHEN 2 THEN b ELSE a END FROM terms";
    db.Begin();
    db.Execute(fill.c_str());
    db.Commit();
    db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    return dir;
  }();
  return folder;
}

MasteryMap::Today Now() {
  return {std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::system_clock::now().time_since_epoch()).count(), 0};
}

// What opening the Progress view reads: the whole map and the week, from a million answers.
void BM_ProgressMapOfAMillionAnswers(benchmark::State& state) {
  const std::string file = MillionAnswerFolder() + "/" + ProgressRecord::FILE_NAME;
  Database db;
  db.OpenForReading(file);
  for (auto _ : state) benchmark::DoNotOptimize(MasteryMap::Load(db, ProgressRecord::DEFAULT_PLAYER, Now()));
}
BENCHMARK(BM_ProgressMapOfAMillionAnswers)->Iterations(3)->Unit(benchmark::kMillisecond);

// A drawn frame of the open Progress view at 1080 x 1920 in a window (run under xvfb-run like GameFrame), over the
// record in `folder`: the frame that opens it (reads the map, makes the grids) once, then every frame after the
// slide, drawn.
void ProgressViewFrameWindow(benchmark::State& state, const std::string& folder) {
  PrepareBenchmarks();
  Engine engine(Engine::Options{false, 1, 1080, 1920});
  engine.SetStore(std::make_unique<Store>());
  const char* driver = nullptr;
  if (InstallPlatformSubsystems(engine, {false, 1080, 1920})) driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  engine.AddSubsystem(std::make_unique<ProgressRecord>(folder));
  engine.AddScene("Bootstrap", "scenes/bootstrap.json");
  engine.AddScene("Game", "scenes/game.json");
  engine.LoadSceneNow(1);
  engine.Time().targetFrameRate = 0;  // unpaced: measure the work, not the wait
  for (int k = 0; k < 60; ++k) engine.RunFrame();
  ProgressView* view = engine.FindObjectOfType<ProgressView>();
  Renderer* renderer = engine.GetSubsystem<Renderer>();
  if (!view || !renderer) {
    state.SkipWithError("no Progress view in the scene");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  view->ClickProgressButton();
  engine.RunFrame();
  const double opening = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int k = 0; k < 60; ++k) engine.RunFrame();  // the slide, and the pictures' rasters
  engine.Time().targetFrameRate = 0;
  double seconds = 0;
  for (auto _ : state) {
    renderer->Invalidate();
    const double frameStart = ThreadSeconds();
    engine.RunFrame();
    seconds += ThreadSeconds() - frameStart;
  }
  state.counters["cpu_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["opening_ms"] = opening * 1e3;
}

// Over a million answers.
void BM_ProgressViewFrameWindow(benchmark::State& state) { ProgressViewFrameWindow(state, MillionAnswerFolder()); }
BENCHMARK(BM_ProgressViewFrameWindow)->Unit(benchmark::kMillisecond);

// Over an empty record: the opening is the grids made and drawn.
void BM_ProgressViewFrameWindowEmptyRecord(benchmark::State& state) { ProgressViewFrameWindow(state, FreshFolder()); }
BENCHMARK(BM_ProgressViewFrameWindowEmptyRecord)->Unit(benchmark::kMillisecond);

// The HTML report of a million answers.
void BM_HtmlReportOfAMillionAnswers(benchmark::State& state) {
  PrepareBenchmarks();
  const std::string folder = MillionAnswerFolder();
  XMLParser words;
  words.LoadLanguage(0);
  for (auto _ : state) {
    std::string error;
    if (!WriteHtmlReport(folder + "/" + ProgressRecord::FILE_NAME, ProgressRecord::DEFAULT_PLAYER,
                         folder + "/report.html", words, Now(), error))
      state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_HtmlReportOfAMillionAnswers)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
