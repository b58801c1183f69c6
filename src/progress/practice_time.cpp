/*
 * Turns answer times into practice seconds, each measured against the call before.
 */
#include "progress/practice_time.h"

#include <algorithm>

double PracticeTime::Add(int64_t atMs, double answerSeconds) {
  const double gap = static_cast<double>(atMs - previousMs) / 1000.0;
  const bool closeToPrevious = !first && gap >= 0 && gap <= MAX_GAP_SECONDS;
  first = false;
  previousMs = atMs;
  // A 4 s answer adds 5 after a 5 s gap, but 4 after 300 s.
  return closeToPrevious ? gap : std::clamp(answerSeconds, 0.0, MAX_GAP_SECONDS);
}
