// The schedule of facts that come back, and the ranking of the weakest ones for a practice run.
#include "progress/weak_facts.h"

#include <algorithm>
#include <utility>

namespace {

// Decides which facts a run should ask again. Missed facts wait in a list with the number of the
// question they are due at, and practice facts form a ring. Candidates offers both without
// changing anything; the caller reports the question posed through Asked, which advances the
// count, and a miss through Missed. Weakest ranks recorded histories to fill the ring.
struct Weakness {
  long quickAndRight = 0;
  long wrong = 0;
};

Weakness WeaknessOf(const std::vector<FactOutcome>& newestFirst) {
  // Just the newest answers count. A right but slow one adds to neither number.
  const size_t judged = std::min(newestFirst.size(), static_cast<size_t>(mastery::RECENT_ANSWERS));
  Weakness w;
  for (size_t k = 0; k < judged; ++k) {
    const FactOutcome& outcome = newestFirst[k];
    if (outcome.correct && outcome.seconds <= mastery::QUICK_SECONDS) ++w.quickAndRight;
    if (!outcome.correct) ++w.wrong;
  }
  return w;
}

}  // namespace

WeakFacts::WeakFacts(uint64_t seed, bool comeBack, const std::vector<Fact>& missedLastRun,
                     std::vector<Fact> practice)
    : positions(seed), comeBack(comeBack), practice(std::move(practice)) {
  if (comeBack)
    for (const Fact& fact : missedLastRun) Schedule(fact);
}

void WeakFacts::Schedule(const Fact& fact) {
  // The upper bound is exclusive: after 10 questions the fact is due at 13 to 16.
  pending.push_back({fact, asked + positions.Int(SOONEST, LATEST + 1)});
}

void WeakFacts::Missed(const Fact& fact) {
  if (comeBack) Schedule(fact);
}

std::vector<Fact> WeakFacts::Candidates() const {
  std::vector<Pending> due;
  // asked + 1 is the number of the question about to be posed.
  for (const Pending& p : pending)
    if (p.dueAt <= asked + 1) due.push_back(p);
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.dueAt < b.dueAt; });
  std::vector<Fact> facts;
  for (const Pending& p : due) facts.push_back(p.fact);
  // With three facts and the turn at 2, the order is 2, 0, 1.
  for (size_t k = 0; k < practice.size(); ++k) facts.push_back(practice[(practiceTurn + k) % practice.size()]);
  return facts;
}

void WeakFacts::Asked(const Fact& fact) {
  ++asked;
  // Erases one due entry, so a fact missed twice comes back twice. An entry not yet due stays.
  auto done = std::find_if(pending.begin(), pending.end(),
                           [&](const Pending& p) { return p.fact == fact && p.dueAt <= asked; });
  if (done != pending.end()) pending.erase(done);
  auto inPractice = std::find(practice.begin(), practice.end(), fact);
  if (inPractice != practice.end())
    practiceTurn = static_cast<size_t>(inPractice - practice.begin() + 1) % practice.size();
}

std::vector<Fact> WeakFacts::Weakest(const std::vector<ProgressRecord::FactHistory>& histories,
                                     const std::array<bool, 4>& operationsOn, size_t count) {
  std::vector<std::pair<Fact, Weakness>> unknown;
  for (const ProgressRecord::FactHistory& history : histories) {
    if (!operationsOn[static_cast<size_t>(history.fact.operation)] || IsMastered(history.newestFirst)) continue;
    unknown.emplace_back(history.fact, WeaknessOf(history.newestFirst));
  }
  std::stable_sort(unknown.begin(), unknown.end(), [](const auto& a, const auto& b) {
    // Two quick right answers rank before three, however many were wrong; wrong answers just break
    // ties.
    if (a.second.quickAndRight != b.second.quickAndRight) return a.second.quickAndRight < b.second.quickAndRight;
    return a.second.wrong > b.second.wrong;
  });
  std::vector<Fact> weakest;
  for (size_t k = 0; k < unknown.size() && k < count; ++k) weakest.push_back(unknown[k].first);
  return weakest;
}
