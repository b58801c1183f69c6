/*
 * Turns mastery states, operations, grid cells and numbers into the colours, signs and words a
 * reader sees. CellCaption draws on OperationSign and SizeClassTextKey, and writes either a worked
 * equation or two size classes, depending on the operation's grid. Words come from the caller's
 * XMLParser, so nothing here remembers a language.
 */
#include "progress/mastery_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "menus/xml_parser.h"
#include "options/colour_safe_palette.h"
#include "progress/mastery_map.h"

const MasteryLook& LookOf(MasteryState state) {
  // Static, so the returned reference stays valid after the call.
  static const MasteryLook MASTERED{ColourSafePalette::MASTERED, "✓", "MasteryMastered"};
  static const MasteryLook PRACTISING{ColourSafePalette::PRACTISING, "●", "MasteryPractising"};
  static const MasteryLook NOT_YET{ColourSafePalette::NOT_YET, "○", "MasteryNotYet"};
  static const MasteryLook NEVER_ASKED{ColourSafePalette::NEVER_ASKED, "·", "MasteryNeverAsked"};
  switch (state) {
    case MasteryState::MASTERED: return MASTERED;
    case MasteryState::PRACTISING: return PRACTISING;
    case MasteryState::NOT_YET: return NOT_YET;
    case MasteryState::NEVER_ASKED: break;
  }
  return NEVER_ASKED;
}

std::string HexColour(const Color& color) {
  auto byte = [](float c) {
    // Clamped before scaling, so a channel never needs more than two hex digits and text has room:
    // 0.5 becomes 128, printed as 80, and 1.7 becomes ff.
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, c)) * 255));
  };
  char text[8];
  snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.r), byte(color.g), byte(color.b));
  return text;
}

const char* OperationSign(CalculationType operation) {
  switch (operation) {
    case CalculationType::SUMMATION: return "+";
    case CalculationType::SUBTRACTION: return "−";
    case CalculationType::MULTIPLICATION: return "×";
    case CalculationType::DIVISION: break;
  }
  return "÷";
}

const char* SizeClassTextKey(int sizeClass) {
  static constexpr const char* KEYS[MasteryMap::SIZE_CLASSES] = {"ProgressOneDigit", "ProgressTwoDigits",
                                                                 "ProgressThreeDigits"};
  return KEYS[std::clamp(sizeClass, 0, MasteryMap::SIZE_CLASSES - 1)];
}

std::string CellCaption(const XMLParser& words, CalculationType operation, int row, int column) {
  const std::string sign = std::string(" ") + OperationSign(operation) + " ";
  if (!MasteryMap::IsTable(operation))
    return words.GameText(SizeClassTextKey(row)) + sign + words.GameText(SizeClassTextKey(column));
  // Row and column count from 0, the tables from 1: row 7, column 6 gives 8 and 7, so a division
  // reads 56 ÷ 8 = 7.
  const int table = row + 1, other = column + 1;
  if (operation == CalculationType::DIVISION)
    return std::to_string(table * other) + sign + std::to_string(table) + " = " + std::to_string(other);
  return std::to_string(table) + sign + std::to_string(other) + " = " + std::to_string(table * other);
}

std::string DecimalText(const XMLParser& words, double value, const char* format) {
  char text[32];
  snprintf(text, sizeof text, format, value);
  std::string written = text;
  // Only the first point is replaced, and a number printed without one stays as it is.
  if (const size_t point = written.find('.'); point != std::string::npos)
    written.replace(point, 1, words.GameText("DecimalMark"));
  return written;
}
