// Missed facts come back 3 to 6 questions later and once in the next run; a practice run offers the weakest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "progress/weak_facts.h"

namespace {

constexpr Fact SEVEN_EIGHTS{CalculationType::MULTIPLICATION, 7, 8};
constexpr Fact OTHER{CalculationType::SUMMATION, 2, 2};

bool Offers(const WeakFacts& facts, const Fact& fact) {
  const std::vector<Fact> candidates = facts.Candidates();
  return std::find(candidates.begin(), candidates.end(), fact) != candidates.end();
}

// How many questions after the miss the fact is first offered, asking other facts meanwhile.
int QuestionsUntilOffered(WeakFacts& facts, const Fact& fact) {
  for (int question = 1; question <= 20; ++question) {
    if (Offers(facts, fact)) return question;
    facts.Asked(OTHER);
  }
  return -1;
}

TEST(WeakFactsTest, AMissedFactComesBackWithinThreeToSixQuestionsOnceAndEveryPositionOccurs) {
  std::array<int, WeakFacts::LATEST + 1> seen{};
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    WeakFacts facts(seed, true, {}, {});
    facts.Asked(OTHER);
    facts.Missed(SEVEN_EIGHTS);
    const int at = QuestionsUntilOffered(facts, SEVEN_EIGHTS);
    ASSERT_GE(at, WeakFacts::SOONEST) << "seed " << seed;
    ASSERT_LE(at, WeakFacts::LATEST) << "seed " << seed;
    ++seen[static_cast<size_t>(at)];
    facts.Asked(SEVEN_EIGHTS);
    EXPECT_FALSE(Offers(facts, SEVEN_EIGHTS)) << "asked again once, then it is done";
  }
  for (int at = WeakFacts::SOONEST; at <= WeakFacts::LATEST; ++at) EXPECT_GT(seen[static_cast<size_t>(at)], 0) << at;
}

TEST(WeakFactsTest, AFactThatCouldNotBePlacedWaitsForTheNextQuestion) {
  WeakFacts facts(7, true, {}, {});
  facts.Missed(SEVEN_EIGHTS);
  const int at = QuestionsUntilOffered(facts, SEVEN_EIGHTS);
  facts.Asked(OTHER);  // its slot went to another question
  EXPECT_TRUE(Offers(facts, SEVEN_EIGHTS)) << "still due after question " << at;
}

TEST(WeakFactsTest, LastRunsMissedFactsComeBackEarlyAndNothingComesBackWithTheSwitchOff) {
  WeakFacts next(3, true, {SEVEN_EIGHTS}, {});
  const int at = QuestionsUntilOffered(next, SEVEN_EIGHTS);
  EXPECT_GE(at, WeakFacts::SOONEST);
  EXPECT_LE(at, WeakFacts::LATEST);

  WeakFacts off(3, false, {SEVEN_EIGHTS}, {});
  off.Missed(OTHER);
  EXPECT_EQ(QuestionsUntilOffered(off, SEVEN_EIGHTS), -1);
  EXPECT_EQ(QuestionsUntilOffered(off, OTHER), -1);
}

ProgressRecord::FactHistory History(Fact fact, std::vector<FactOutcome> newestFirst) { return {fact, newestFirst}; }

TEST(WeakFactsTest, PracticeTakesTheLeastMasteredFactsOfTheOperationsThatAreOn) {
  const FactOutcome quick{true, 2}, slow{true, 9}, wrong{false, 3};
  const Fact mastered{CalculationType::MULTIPLICATION, 3, 3};
  const Fact shaky{CalculationType::MULTIPLICATION, 6, 7};     // one quick right of four
  const Fact unknown{CalculationType::MULTIPLICATION, 8, 7};   // nothing quick and right
  const Fact slowOnly{CalculationType::MULTIPLICATION, 9, 6};  // right but slow, no wrong answer
  const Fact division{CalculationType::DIVISION, 7, 8};        // weak, but division is off
  const std::vector<ProgressRecord::FactHistory> histories = {
      History(mastered, {quick, quick, quick, wrong}), History(shaky, {quick, wrong, wrong, slow}),
      History(slowOnly, {slow, slow}), History(unknown, {wrong, wrong, slow}), History(division, {wrong})};
  const std::array<bool, 4> multiplicationOnly = {false, false, true, false};

  EXPECT_EQ(WeakFacts::Weakest(histories, multiplicationOnly), (std::vector<Fact>{unknown, slowOnly, shaky}));
  EXPECT_EQ(WeakFacts::Weakest(histories, multiplicationOnly, 1), (std::vector<Fact>{unknown}));

  // The practice offers them in turn, moving on past the one just asked.
  WeakFacts practice(1, false, {}, WeakFacts::Weakest(histories, multiplicationOnly));
  EXPECT_EQ(practice.Candidates().front(), unknown);
  practice.Asked(unknown);
  EXPECT_EQ(practice.Candidates().front(), slowOnly);
  practice.Asked(shaky);
  EXPECT_EQ(practice.Candidates().front(), unknown);
}

}  // namespace
