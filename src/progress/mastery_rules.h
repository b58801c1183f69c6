// What counts as knowing a fact, in one place: the Progress view, the reports and the weak-facts practice all
// judge by these numbers.
#pragma once

#include <vector>

namespace mastery {
constexpr int RECENT_ANSWERS = 4;     // a fact is judged on its last this-many answers
constexpr int RIGHT_NEEDED = 3;       // of which at least this many right,
constexpr double QUICK_SECONDS = 5;   // each of those within this many seconds of the question appearing
}  // namespace mastery

struct FactOutcome {
  bool correct = false;
  double seconds = 0;  // from the question's appearance to its answer, in game time
};

// True when the newest answers (newest first; older ones beyond RECENT_ANSWERS are ignored) show the fact known.
bool IsMastered(const std::vector<FactOutcome>& newestFirst);
