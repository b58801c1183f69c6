// The language tables: the eleven languages, and the menu elements and hints of the stored one.
#pragma once

#include <array>
#include <string>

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

  const Names& GetLanguageNames() const { return languageNames; }
  const std::array<std::string, NUMBER_OF_MENU_ELEMENTS>& GetMenuElements() const { return menuElements; }
  const std::array<std::string, NUMBER_OF_HINTS>& GetHints() const { return hints; }

  Names languageNames{"English", "Deutsch", "日本語", "Türkçe", "Nederlandse", "Español",
                      "Portugues", "Русский", "한국어", "Français", "Italiano"};
  Names languageDirs = LanguageDirs();
  std::array<std::string, NUMBER_OF_MENU_ELEMENTS> menuElements;
  std::array<std::string, NUMBER_OF_HINTS> hints;
};
