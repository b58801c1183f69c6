// The plural category each language gives a number, at the edges where the forms change.
#include "menus/plural_rules.h"

#include <gtest/gtest.h>

#include "menus/xml_parser.h"

namespace {

using Category = PluralRules::Category;
using Language = XMLParser::Language;

struct PluralCase {
  Language language;
  long long n;
  Category category;
};

class PluralRulesTest : public testing::TestWithParam<PluralCase> {};

TEST_P(PluralRulesTest, GiveTheCategoryOfTheNumber) {
  const auto [language, n, category] = GetParam();
  // Both categories are turned into names first, so that a failure prints readable words instead
  // of enum numbers.
  EXPECT_STREQ(PluralRules::Name(PluralRules::For(static_cast<int>(language), n)), PluralRules::Name(category))
      << "language " << static_cast<int>(language) << ", n = " << n;
}

// In Russian the last digit decides, except that 11 to 14 are MANY: 21 is ONE and 22 FEW, but 11,
// 12, 111 and 112 are MANY. French and Portuguese count 0 as ONE, Spanish doesn't. Whole millions
// are MANY in French and Spanish but OTHER in English. The -1 shows that the sign is left aside,
// and Japanese and Korean give OTHER even for 1.
INSTANTIATE_TEST_SUITE_P(
    Edges, PluralRulesTest,
    testing::Values(
        PluralCase{Language::RUSSIAN, 1, Category::ONE}, PluralCase{Language::RUSSIAN, 2, Category::FEW},
        PluralCase{Language::RUSSIAN, 4, Category::FEW}, PluralCase{Language::RUSSIAN, 5, Category::MANY},
        PluralCase{Language::RUSSIAN, 11, Category::MANY}, PluralCase{Language::RUSSIAN, 12, Category::MANY},
        PluralCase{Language::RUSSIAN, 14, Category::MANY}, PluralCase{Language::RUSSIAN, 21, Category::ONE},
        PluralCase{Language::RUSSIAN, 22, Category::FEW}, PluralCase{Language::RUSSIAN, 25, Category::MANY},
        PluralCase{Language::RUSSIAN, 0, Category::MANY}, PluralCase{Language::RUSSIAN, 111, Category::MANY},
        PluralCase{Language::RUSSIAN, 101, Category::ONE}, PluralCase{Language::RUSSIAN, 112, Category::MANY},
        PluralCase{Language::FRENCH, 0, Category::ONE}, PluralCase{Language::FRENCH, 1, Category::ONE},
        PluralCase{Language::FRENCH, 2, Category::OTHER}, PluralCase{Language::FRENCH, 1000000, Category::MANY},
        PluralCase{Language::PORTUGUES, 0, Category::ONE}, PluralCase{Language::SPANISH, 0, Category::OTHER},
        PluralCase{Language::SPANISH, 2000000, Category::MANY}, PluralCase{Language::ITALIAN, 1, Category::ONE},
        PluralCase{Language::ENGLISH, 1, Category::ONE}, PluralCase{Language::ENGLISH, 2, Category::OTHER},
        PluralCase{Language::ENGLISH, 0, Category::OTHER}, PluralCase{Language::ENGLISH, 1000000, Category::OTHER},
        PluralCase{Language::ENGLISH, -1, Category::ONE}, PluralCase{Language::GERMAN, 1, Category::ONE},
        PluralCase{Language::DUTCH, 21, Category::OTHER}, PluralCase{Language::TURKISH, 1, Category::ONE},
        PluralCase{Language::JAPANESE, 1, Category::OTHER}, PluralCase{Language::KOREAN, 1, Category::OTHER}));

TEST(PluralRules, ALanguageOutsideTheElevenCountsLikeEnglish) {
  // Language indices run from 0 to 10, so 42 lies above them and -1 below. With n = 1 and n = 2
  // the two calls show both English forms, and not one fixed answer for unknown languages.
  EXPECT_EQ(PluralRules::For(42, 1), Category::ONE);
  EXPECT_EQ(PluralRules::For(-1, 2), Category::OTHER);
}

}  // namespace
