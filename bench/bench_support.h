// What the window benchmarks share: the one-time set-up and a thread CPU clock.
#pragma once

#include <vector>

// Silent audio, quiet log, every component registered; safe to call from every benchmark.
void PrepareBenchmarks();
// CPU seconds used by the calling thread.
double ThreadSeconds();
// CPU seconds used by the whole process (the picture workers included).
double ProcessSeconds();
// The median, smallest and largest of some samples (unsorted, not empty).
struct Spread {
  double median, min, max;
};
Spread SpreadOf(std::vector<double> samples);
