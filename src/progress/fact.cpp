/*
 * Maps a question to the two numbers its fact is kept by, and rebuilds the full equation from
 * them.
 */
#include "progress/fact.h"

Fact FactOf(CalculationType operation, int left, int right, int result) {
  // The dividend is dropped because EquationOf multiplies it back: 8 and 7 give 56.
  if (operation == CalculationType::DIVISION) return {operation, right, result};
  return {operation, left, right};
}

FactEquation EquationOf(const Fact& fact) {
  switch (fact.operation) {
    case CalculationType::SUMMATION: return {fact.left, fact.right, fact.left + fact.right};
    case CalculationType::SUBTRACTION: return {fact.left, fact.right, fact.left - fact.right};
    case CalculationType::MULTIPLICATION: return {fact.left, fact.right, fact.left * fact.right};
    case CalculationType::DIVISION: return {fact.left * fact.right, fact.left, fact.right};
  }
  return {};
}
