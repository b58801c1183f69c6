// What the window benchmarks share: the one-time set-up and a thread CPU clock.
#pragma once

// Silent audio, quiet log, every component registered; safe to call from every benchmark.
void PrepareBenchmarks();
// CPU seconds used by the calling thread.
double ThreadSeconds();
