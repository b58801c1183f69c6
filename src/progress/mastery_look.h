// How a mastery state is shown, in one place for the Progress view and the reports: a colour that stays apart
// for colour-blind eyes, a symbol that says the same without colour, and the key of its word.
#pragma once

#include <string>

#include "platform/math_types.h"
#include "progress/mastery_rules.h"

struct MasteryLook {
  Color color;
  const char* symbol;   // drawn on the cell, in every font the game uses
  const char* textKey;  // the state's word in the language files
};

const MasteryLook& LookOf(MasteryState state);
// The colour as "#rrggbb" for the HTML reports.
std::string HexColour(const Color& color);
