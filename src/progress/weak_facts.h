// WeakFacts: the facts a child missed come back. A fact answered wrong, or a classic box that fell past
// unanswered, is due again 3 to 6 questions later in the same run, and once early in the next run; a
// practice run also offers the child's least mastered facts in turn. Which question a fact comes back at is
// drawn from a random stream of its own, so the game's questions stay as seeded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/random.h"
#include "progress/fact.h"
#include "progress/progress_record.h"

class WeakFacts {
 public:
  static constexpr int SOONEST = 3;  // questions after the miss
  static constexpr int LATEST = 6;
  static constexpr size_t PRACTICE_FACTS = 12;  // the weakest this many facts make a practice run

  // With `comeBack`, missed facts come back, and `missedLastRun` once each, 3 to 6 questions into this run;
  // `practice` (weakest first) is offered whenever no missed fact is due.
  WeakFacts(uint64_t seed, bool comeBack, const std::vector<Fact>& missedLastRun, std::vector<Fact> practice);

  // The facts that may be asked next, in the order to try them: the missed ones that are due (longest waiting
  // first), then the practice facts from the one whose turn it is.
  std::vector<Fact> Candidates() const;
  // A question was posed; the due fact it asked is done, the practice moves on past it.
  void Asked(const Fact& fact);
  // Comes back 3 to 6 questions from now, when missed facts come back.
  void Missed(const Fact& fact);

  // The least mastered facts of the operations that are on (by CalculationType), weakest first: fewest quick
  // right answers among the recent ones, then the most wrong ones. Mastered facts are left out.
  static std::vector<Fact> Weakest(const std::vector<ProgressRecord::FactHistory>& histories,
                                   const std::array<bool, 4>& operationsOn, size_t count = PRACTICE_FACTS);

 private:
  struct Pending {
    Fact fact;
    int dueAt = 0;  // the number of the question it may be asked at, or later
  };
  void Schedule(const Fact& fact);

  Random positions;
  bool comeBack = false;
  int asked = 0;  // questions posed in this run
  std::vector<Pending> pending;
  std::vector<Fact> practice;
  size_t practiceTurn = 0;
};
