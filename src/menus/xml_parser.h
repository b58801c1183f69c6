// The language tables: the eleven languages, and the menu elements and hints of the stored one.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "menus/plural_rules.h"
#include "platform/component.h"

class XMLParser : public Component {
 public:
  enum class Language {
    ENGLISH = 0, GERMAN = 1, JAPANESE = 2, TURKISH = 3, DUTCH = 4, SPANISH = 5,
    PORTUGUES = 6, RUSSIAN = 7, KOREAN = 8, FRENCH = 9, ITALIAN = 10
  };
  static constexpr int NUMBER_OF_LANGUAGES = 11;
  static constexpr int NUMBER_OF_MENU_ELEMENTS = 27;
  static constexpr int NUMBER_OF_HINTS = 8;
  using Names = std::array<std::string, NUMBER_OF_LANGUAGES>;

  static void Reflect(TypeBuilder<XMLParser>& t);

  // The language for a system locale such as "pt_BR.UTF-8" or "de"; English for every other.
  static Language learnLanguage(const std::string& systemLanguage);
  // The device's preferred language (LANGUAGE and LANG on Linux), as a locale string.
  static std::string SystemLanguage();
  // The index of a language file code ("TR" -> 3), or -1.
  static int LanguageFromCode(const std::string& code);
  static const Names& LanguageDirs();

  // Loads the tables for the stored "Language"; missing entries come from English, with a log line.
  void ParseXML();
  // The same for one language (its index), also where there is no engine, as for a report made from the
  // command line.
  void LoadLanguage(int language);

  const Names& GetLanguageNames() const { return languageNames; }
  const std::array<std::string, NUMBER_OF_MENU_ELEMENTS>& GetMenuElements() const { return menuElements; }
  const std::array<std::string, NUMBER_OF_HINTS>& GetHints() const { return hints; }
  // A text of the game's own section (<Zibbit><Text key="...">), English where the language lacks it; the key
  // itself, logged once, when no file has it, so a label is never empty.
  const std::string& GameText(std::string_view key) const;
  // The game text's form for the number n in the loaded language, with "{n}" replaced by n; the entry's plain
  // words stand in for a form the file does not give.
  std::string GameTextFor(std::string_view key, long long n) const;

  Names languageNames{"English", "Deutsch", "日本語", "Türkçe", "Nederlands", "Español",
                      "Português", "Русский", "한국어", "Français", "Italiano"};
  Names languageDirs = LanguageDirs();
  std::array<std::string, NUMBER_OF_MENU_ELEMENTS> menuElements;
  std::array<std::string, NUMBER_OF_HINTS> hints;
  // A game text's words by plural category (OTHER: the element's own text, always there).
  using Forms = std::array<std::string, PluralRules::CATEGORY_COUNT>;
  // Keyed by the Text element's key; filled by ParseXML like the tables above.
  std::map<std::string, Forms, std::less<>> gameTexts;
  Language loadedLanguage = Language::ENGLISH;
};
