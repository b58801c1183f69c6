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

namespace mastery {
// A cell that stands for a family of facts (sums of two two-digit terms, say) is judged on that many of the
// family's newest answers, with the same share right and quick as a single fact needs.
constexpr int FAMILY_RECENT_ANSWERS = 3 * RECENT_ANSWERS;
constexpr int FAMILY_RIGHT_NEEDED = 3 * RIGHT_NEEDED;
// Below this share right of the judged answers a fact is "not yet" known; from it up, it is being practised.
constexpr double PRACTISING_SHARE = 0.5;
}  // namespace mastery

// How far along a fact or a family of facts is, from its newest answers.
enum class MasteryState { NEVER_ASKED, NOT_YET, PRACTISING, MASTERED };

// A single fact's state from its newest answers (newest first).
MasteryState FactState(const std::vector<FactOutcome>& newestFirst);
// A family's state from the family's newest answers (newest first).
MasteryState FamilyState(const std::vector<FactOutcome>& newestFirst);
