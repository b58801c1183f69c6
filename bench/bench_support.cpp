// One-time benchmark set-up and the thread CPU clock.
#include "bench_support.h"

#include <algorithm>
#include <ctime>

#include "platform/environment.h"
#include "platform/log.h"
#include "shell/component_registration.h"

// Shared groundwork for the benchmarks: set-up whose body runs on the first call only, CPU clocks
// that callers read twice and subtract, and a summary of samples.
void PrepareBenchmarks() {
  static bool done = false;
  if (done) return;
  done = true;
  PrepareHeadlessEnvironment({.keepDisplay = true});  // the window benchmarks draw on the display they are given
  Log::SetMinimumLevel(LogLevel::Warning);
  RegisterAllComponents();
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The samples arrive by value, so sorting leaves the caller's order alone. An even count averages
// the two middle values: 1, 2, 4, 9 gives 3.
Spread SpreadOf(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const size_t n = samples.size();
  const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  return {median, samples.front(), samples.back()};
}
