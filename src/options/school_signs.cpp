// The school signs by language: "·" and ":" where children learn them (German, Russian; ":" also in Dutch,
// Spanish, French and Italian), "×" and "÷" elsewhere.
#include "options/school_signs.h"

#include <array>
#include <cstddef>

namespace {

struct Signs {
  const char* times;
  const char* divided;
};

constexpr const char* CROSS = " \u00D7 ";
constexpr const char* DOT = " \u00B7 ";
constexpr const char* OBELUS = " \u00F7 ";
constexpr const char* COLON = " : ";

// By Language: ENGLISH, GERMAN, JAPANESE, TURKISH, DUTCH, SPANISH, PORTUGUES, RUSSIAN, KOREAN, FRENCH, ITALIAN.
constexpr std::array<Signs, 11> BY_LANGUAGE{{
    {CROSS, OBELUS}, {DOT, COLON}, {CROSS, OBELUS}, {CROSS, OBELUS}, {CROSS, COLON}, {CROSS, COLON},
    {CROSS, OBELUS}, {DOT, COLON}, {CROSS, OBELUS}, {CROSS, COLON}, {CROSS, COLON},
}};

}  // namespace

const char* SchoolSigns::Sign(CalculationType operation, int language, bool schoolSigns) {
  switch (operation) {
    case CalculationType::SUMMATION: return " + ";
    case CalculationType::SUBTRACTION: return " - ";
    case CalculationType::MULTIPLICATION:
    case CalculationType::DIVISION: break;
  }
  const bool known = language >= 0 && language < static_cast<int>(BY_LANGUAGE.size());
  const bool times = operation == CalculationType::MULTIPLICATION;
  if (!schoolSigns || !known) return times ? " x " : OBELUS;
  const Signs& signs = BY_LANGUAGE[static_cast<std::size_t>(language)];
  return times ? signs.times : signs.divided;
}
