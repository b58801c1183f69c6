#include "progress/mastery_rules.h"

#include <algorithm>
#include <cstddef>

bool IsMastered(const std::vector<FactOutcome>& newestFirst) {
  const size_t judged = std::min(newestFirst.size(), static_cast<size_t>(mastery::RECENT_ANSWERS));
  const auto quickAndRight = std::count_if(newestFirst.begin(), newestFirst.begin() + judged,
      [](const FactOutcome& outcome) { return outcome.correct && outcome.seconds <= mastery::QUICK_SECONDS; });
  return quickAndRight >= mastery::RIGHT_NEEDED;
}
