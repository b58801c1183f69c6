// One-time benchmark set-up and the thread CPU clock.
#include "bench_support.h"

#include <ctime>

#include "platform/environment.h"
#include "platform/log.h"
#include "shell/component_registration.h"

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
