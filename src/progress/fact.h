// A fact is an equation a child can come to know, whichever term a question hid: "7 x 8 = 56" is one fact
// whether the question asked for the 7, the 8 or the 56. A division is kept as the product it undoes, so
// "56 ÷ 8 = 7" is the division fact (8, 7), the cell of the 8 times table that holds 7. Sums and differences
// are kept as asked. The Progress view, the reports and the weak-facts practice all count answers per fact.
#pragma once

#include "run/game_types.h"

struct Fact {
  CalculationType operation = CalculationType::SUMMATION;
  int left = 0;   // a sum's or difference's left term; a product's or division's table (the divisor)
  int right = 0;  // the right term; a division's quotient
  bool operator==(const Fact&) const = default;
};

// The fact a question "left op right = result" practises.
Fact FactOf(CalculationType operation, int left, int right, int result);

// The question that asks for `fact` with its result hidden: the inverse of FactOf's division mapping.
struct FactEquation {
  int left = 0;
  int right = 0;
  int result = 0;
};
FactEquation EquationOf(const Fact& fact);
