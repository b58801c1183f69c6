// How a mastery state is shown, in one place for the Progress view and the reports: a colour that stays apart
// for colour-blind eyes, a symbol that says the same without colour, and the key of its word.
#pragma once

#include <string>

#include "platform/math_types.h"
#include "progress/mastery_rules.h"
#include "run/game_types.h"

class XMLParser;

struct MasteryLook {
  Color color;
  const char* symbol;   // drawn on the cell, in every font the game uses
  const char* textKey;  // the state's word in the language files
};

const MasteryLook& LookOf(MasteryState state);
// The colour as "#rrggbb" for the HTML reports.
std::string HexColour(const Color& color);

// The operation's sign as schools print it: "+", "−", "×", "÷".
const char* OperationSign(CalculationType operation);
// The key of the words for a size class of terms ("1 digit"...), 0 to 2.
const char* SizeClassTextKey(int sizeClass);
// What a cell of the map stands for, in words: "7 × 8 = 56", "56 ÷ 8 = 7", "2 digits + 1 digit".
std::string CellCaption(const XMLParser& words, CalculationType operation, int row, int column);
// A number as `format` prints it, with the language's decimal mark: most of the game's languages write 2,5
// where English writes 2.5.
std::string DecimalText(const XMLParser& words, double value, const char* format = "%.1f");
