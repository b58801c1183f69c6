// A fact is known when at least three of its last four answers were right and quick; division is kept as the
// product it undoes.
#include <gtest/gtest.h>

#include "progress/fact.h"
#include "progress/mastery_rules.h"

namespace {

// Checks two sets of plain functions without a database: IsMastered on lists of outcomes, newest
// first, and the pair FactOf and EquationOf, which turn an equation into its fact and back.
struct MasteryCase {
  const char* what;
  std::vector<FactOutcome> newestFirst;
  bool mastered;
};

TEST(MasteryRulesTest, JudgesOnTheLastFourAnswers) {
  const FactOutcome quick{true, 2}, slow{true, 7}, wrong{false, 1};
  // Lists shorter than four can pass, but three quick right answers are needed. In the last row
  // the newest four hold just two, whatever came before.
  const MasteryCase cases[] = {
      {"never answered", {}, false},
      {"two quick answers are too few", {quick, quick}, false},
      {"three quick of three", {quick, quick, quick}, true},
      {"three quick of the last four", {quick, wrong, quick, quick}, true},
      {"a slow right answer does not count", {quick, slow, quick, wrong}, false},
      {"exactly five seconds is quick", {{true, 5}, quick, quick}, true},
      {"old quick answers beyond four are ignored", {wrong, wrong, quick, quick, quick, quick}, false},
  };
  for (const MasteryCase& c : cases) EXPECT_EQ(IsMastered(c.newestFirst), c.mastered) << c.what;
}

TEST(MasteryRulesTest, DivisionIsTheProductItUndoes) {
  // The fact keeps divisor and quotient, 8 and 7; EquationOf gets the 56 back as their product. A
  // subtraction keeps its own terms, 15 and 6.
  const Fact division = FactOf(CalculationType::DIVISION, 56, 8, 7);
  EXPECT_EQ(division, (Fact{CalculationType::DIVISION, 8, 7}));
  const FactEquation asked = EquationOf(division);
  EXPECT_EQ(asked.left, 56);
  EXPECT_EQ(asked.right, 8);
  EXPECT_EQ(asked.result, 7);
  const Fact sum = FactOf(CalculationType::SUBTRACTION, 15, 6, 9);
  EXPECT_EQ(EquationOf(sum).result, 9);
  EXPECT_EQ(sum, (Fact{CalculationType::SUBTRACTION, 15, 6}));
}

}  // namespace
