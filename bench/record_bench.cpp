// The record of answers: the time a frame's answers add to that frame, and the file's size per 10,000 answers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"
#include "progress/progress_record.h"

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

}  // namespace
