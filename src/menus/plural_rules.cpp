// Which form of a counted word a number takes in each of the game's languages (the CLDR plural categories).
#include "menus/plural_rules.h"

#include <iterator>

namespace {

enum class Family { ONE_OTHER, ONE_FEW_MANY, OTHER_ONLY };

struct Rule {
  Family family;
  bool zeroIsOne;        // "0 point" in French and Brazilian Portuguese
  bool millionsAreMany;  // "1 000 000 de points": whole millions take their own form
};

// By XMLParser::Language: ENG, GER, JAP, TR, DUT, SPA, POR, RUS, KOR, FR, ITA.
constexpr Rule RULES[] = {
    {Family::ONE_OTHER, false, false},    {Family::ONE_OTHER, false, false}, {Family::OTHER_ONLY, false, false},
    {Family::ONE_OTHER, false, false},    {Family::ONE_OTHER, false, false}, {Family::ONE_OTHER, false, true},
    {Family::ONE_OTHER, true, true},      {Family::ONE_FEW_MANY, false, false}, {Family::OTHER_ONLY, false, false},
    {Family::ONE_OTHER, true, true},      {Family::ONE_OTHER, false, true}};

// Russian: 1, 21, 101 take one; 2-4, 22-24 few; the rest, and 11-14 whatever they end in, many.
PluralRules::Category Slavic(long long n) {
  const long long units = n % 10, tens = n % 100;
  if (units == 1 && tens != 11) return PluralRules::Category::ONE;
  if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return PluralRules::Category::FEW;
  return PluralRules::Category::MANY;
}

}  // namespace

PluralRules::Category PluralRules::For(int language, long long n) {
  const bool known = language >= 0 && language < static_cast<int>(std::size(RULES));
  const Rule& rule = RULES[known ? language : 0];
  if (n < 0) n = -n;
  switch (rule.family) {
    case Family::OTHER_ONLY: return Category::OTHER;
    case Family::ONE_FEW_MANY: return Slavic(n);
    case Family::ONE_OTHER: break;
  }
  if (n == 1 || (n == 0 && rule.zeroIsOne)) return Category::ONE;
  if (rule.millionsAreMany && n % 1000000 == 0 && n != 0) return Category::MANY;
  return Category::OTHER;
}

const char* PluralRules::Name(Category category) {
  switch (category) {
    case Category::ONE: return "one";
    case Category::FEW: return "few";
    case Category::MANY: return "many";
    case Category::OTHER: break;
  }
  return "other";
}
