/*
 * Judges a newest-first list of answers by counting, in a window at its front, the right ones
 * given within QUICK_SECONDS. FactState and FamilyState hand StateOver their own window and
 * threshold, and it falls back on the plain share of right answers when too few were quick.
 * IsMastered makes only the first count.
 */
#include "progress/mastery_rules.h"

#include <algorithm>
#include <cstddef>

bool IsMastered(const std::vector<FactOutcome>& newestFirst) {
  const size_t judged = std::min(newestFirst.size(), static_cast<size_t>(mastery::RECENT_ANSWERS));
  const auto quickAndRight = std::count_if(newestFirst.begin(), newestFirst.begin() + judged,
      [](const FactOutcome& outcome) { return outcome.correct && outcome.seconds <= mastery::QUICK_SECONDS; });
  return quickAndRight >= mastery::RIGHT_NEEDED;
}

namespace {

MasteryState StateOver(const std::vector<FactOutcome>& newestFirst, int recent, int rightNeeded) {
  if (newestFirst.empty()) return MasteryState::NEVER_ASKED;
  const size_t judged = std::min(newestFirst.size(), static_cast<size_t>(recent));
  const auto begin = newestFirst.begin();
  const auto quickAndRight = std::count_if(begin, begin + judged, [](const FactOutcome& outcome) {
    return outcome.correct && outcome.seconds <= mastery::QUICK_SECONDS;
  });
  if (quickAndRight >= rightNeeded) return MasteryState::MASTERED;
  const auto right = std::count_if(begin, begin + judged, [](const FactOutcome& outcome) { return outcome.correct; });
  // The share is of the answers there are, not of the full window: two right but slow of three
  // give 0.67, PRACTISING.
  const double share = static_cast<double>(right) / static_cast<double>(judged);
  return share >= mastery::PRACTISING_SHARE ? MasteryState::PRACTISING : MasteryState::NOT_YET;
}

}  // namespace

MasteryState FactState(const std::vector<FactOutcome>& newestFirst) {
  return StateOver(newestFirst, mastery::RECENT_ANSWERS, mastery::RIGHT_NEEDED);
}

MasteryState FamilyState(const std::vector<FactOutcome>& newestFirst) {
  return StateOver(newestFirst, mastery::FAMILY_RECENT_ANSWERS, mastery::FAMILY_RIGHT_NEEDED);
}
