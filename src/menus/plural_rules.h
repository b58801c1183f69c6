// Which form of a counted word a number takes in each of the game's languages (the CLDR plural categories).
#pragma once

class PluralRules {
 public:
  enum class Category { ONE = 0, FEW = 1, MANY = 2, OTHER = 3 };
  static constexpr int CATEGORY_COUNT = 4;

  // The category of the whole number n in `language` (an XMLParser::Language value; English rules for any other).
  static Category For(int language, long long n);
  // Its name as the language files write it: "one", "few", "many", "other".
  static const char* Name(Category category);
};
