// Language files, read as XML through the engine; English fills whatever a file lacks, so no label is ever empty.
#include "menus/xml_parser.h"

#include "menus/builtin_english.h"
#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/xml_document.h"
#include "store/settings_keys.h"

namespace {

// Only blanks or line breaks show as an empty label.
bool HasWords(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }

template <size_t N>
int ReadElements(const XmlDocument& doc, const char* path, std::array<std::string, N>& into,
                 const std::string& file) {
  std::vector<XmlElement> elements = doc.Elements(path);
  if (elements.size() > N)
    LOG_WARNING(LogCategory::Language, "%s: %zu entries at %s, only the first %zu are used", file.c_str(),
                elements.size(), path, N);
  size_t i = 0;
  for (XmlElement& element : elements) {
    if (i == N) break;
    into[i++] = std::move(element.text);
  }
  return static_cast<int>(i);
}

// The game's own texts: one <Text key="..."> per entry under <Zibbit>, its words the form for "other", with
// attributes one="..." few="..." many="..." for the other forms; an entry without a key or words is skipped.
void ReadGameTexts(const XmlDocument& doc, std::map<std::string, XMLParser::Forms, std::less<>>& into,
                   const std::string& file) {
  constexpr auto OTHER = static_cast<size_t>(PluralRules::Category::OTHER);
  for (const XmlElement& element : doc.Elements("/Game/Zibbit/Text")) {
    std::string key = element.Attribute("key");
    XMLParser::Forms forms;
    forms[OTHER] = element.text;
    if (key.empty() || !HasWords(forms[OTHER])) {
      LOG_WARNING(LogCategory::Language, "%s: a game text without a key or words is skipped", file.c_str());
      continue;
    }
    for (size_t category = 0; category < OTHER; ++category)
      forms[category] = element.Attribute(PluralRules::Name(static_cast<PluralRules::Category>(category)));
    into[key] = std::move(forms);
  }
}

// A hand-edited or old file may lack some of the game's own texts: English shows, and the log says so.
void WarnOfMissingGameTexts(const std::string& file,
                            const std::map<std::string, XMLParser::Forms, std::less<>>& english,
                            const std::map<std::string, XMLParser::Forms, std::less<>>& fileTexts) {
  int missing = 0;
  const std::string* first = nullptr;
  for (const auto& entry : english) {
    if (fileTexts.count(entry.first)) continue;
    if (!first) first = &entry.first;
    ++missing;
  }
  if (missing > 0)
    LOG_WARNING(LogCategory::Language,
                "%s: %d of the game's %zu own texts are missing (\"%s\" first), English fills them",
                file.c_str(), missing, english.size(), first->c_str());
}

// Entries of a file that hold no words: English shows in their place, and the log names the first.
template <size_t N>
void WarnOfBlankEntries(const std::string& file, const char* what, const std::array<std::string, N>& entries,
                        int count) {
  int blank = 0;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    if (HasWords(entries[i])) continue;
    if (first < 0) first = i;
    ++blank;
  }
  if (blank > 0)
    LOG_WARNING(LogCategory::Language, "%s: %d %s hold no words (number %d first), English fills them", file.c_str(),
                blank, what, first);
}

// Fills the tables from one file's text; `file` names it in the log, `fallback` says what shows instead.
bool LoadLanguageText(const std::string& file, const std::string& text, const char* fallback,
                      std::array<std::string, XMLParser::NUMBER_OF_MENU_ELEMENTS>& menu,
                      std::array<std::string, XMLParser::NUMBER_OF_HINTS>& hints,
                      std::map<std::string, XMLParser::Forms, std::less<>>& gameTexts) {
  XmlDocument doc;
  if (!doc.Parse(text)) {
    LOG_WARNING(LogCategory::Language, "%s: broken XML %s, using %s", file.c_str(), doc.Error().c_str(), fallback);
    return false;
  }
  std::array<std::string, XMLParser::NUMBER_OF_MENU_ELEMENTS> fileMenu;
  std::array<std::string, XMLParser::NUMBER_OF_HINTS> fileHints;
  int menuCount = ReadElements(doc, "/Game/MainMenu/Element", fileMenu, file);
  int hintCount = ReadElements(doc, "/Game/Hints/Element", fileHints, file);
  if (menuCount < XMLParser::NUMBER_OF_MENU_ELEMENTS || hintCount < XMLParser::NUMBER_OF_HINTS)
    LOG_WARNING(LogCategory::Language, "%s: %d menu elements and %d hints, English fills the rest", file.c_str(), menuCount,
                hintCount);
  WarnOfBlankEntries(file, "menu elements", fileMenu, menuCount);
  WarnOfBlankEntries(file, "hints", fileHints, hintCount);
  for (int i = 0; i < menuCount; ++i)
    if (HasWords(fileMenu[i])) menu[i] = fileMenu[i];
  for (int i = 0; i < hintCount; ++i)
    if (HasWords(fileHints[i])) hints[i] = fileHints[i];
  // Before this file's texts go in, gameTexts holds English's (or nothing while English itself is read).
  std::map<std::string, XMLParser::Forms, std::less<>> fileTexts;
  ReadGameTexts(doc, fileTexts, file);
  WarnOfMissingGameTexts(file, gameTexts, fileTexts);
  for (auto& [key, forms] : fileTexts) gameTexts[key] = std::move(forms);
  return true;
}

// Fills the tables from one language file of the resources; false (logged) when it cannot be used at all.
bool LoadLanguageFile(const std::string& code, const char* fallback,
                      std::array<std::string, XMLParser::NUMBER_OF_MENU_ELEMENTS>& menu,
                      std::array<std::string, XMLParser::NUMBER_OF_HINTS>& hints,
                      std::map<std::string, XMLParser::Forms, std::less<>>& gameTexts) {
  const std::string file = "lang/" + code + ".xml";
  std::string text;
  if (!Resources::ReadText(file, text)) {
    LOG_WARNING(LogCategory::Language, "%s: cannot read the file, using %s", file.c_str(), fallback);
    return false;
  }
  return LoadLanguageText(file, text, fallback, menu, hints, gameTexts);
}

}  // namespace

void XMLParser::Reflect(TypeBuilder<XMLParser>& t) {
  t.Field("languageNames", &XMLParser::languageNames)
      .Field("languageDirs", &XMLParser::languageDirs)
      .Field("menuElements", &XMLParser::menuElements)
      .Field("hints", &XMLParser::hints)
      .Method("ParseXML", &XMLParser::ParseXML);
}

const XMLParser::Names& XMLParser::LanguageDirs() {
  static const Names dirs{"ENG", "GER", "JAP", "TR", "DUT", "SPA", "POR", "RUS", "KOR", "FR", "ITA"};
  return dirs;
}

XMLParser::Language XMLParser::learnLanguage(const std::string& systemLanguage) {
  static const char* const prefixes[NUMBER_OF_LANGUAGES] = {"en", "de", "ja", "tr", "nl", "es",
                                                            "pt", "ru", "ko", "fr", "it"};
  std::string code = systemLanguage.substr(0, systemLanguage.find_first_of("_-.@"));
  for (auto& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (int i = 0; i < NUMBER_OF_LANGUAGES; ++i)
    if (code == prefixes[i]) return static_cast<Language>(i);
  return Language::ENGLISH;
}

std::string XMLParser::SystemLanguage() { return PreferredLocale(); }

int XMLParser::LanguageFromCode(const std::string& code) {
  for (int i = 0; i < NUMBER_OF_LANGUAGES; ++i)
    if (LanguageDirs()[i] == code) return i;
  return -1;
}

void XMLParser::ParseXML() { LoadLanguage(Engine::Current().GetStore().GetInt(StoreKey::LANGUAGE)); }

void XMLParser::LoadLanguage(int language) {
  if (language < 0 || language >= NUMBER_OF_LANGUAGES) {
    LOG_WARNING(LogCategory::Language, "stored language %d is not one of the eleven, using English", language);
    language = 0;
  }
  loadedLanguage = static_cast<Language>(language);
  menuElements = {};
  hints = {};
  gameTexts.clear();
  // The English built in lies under the installed English, which lies under the language's own words.
  LoadLanguageText("the built-in English", BUILTIN_ENGLISH_XML, "no words", menuElements, hints, gameTexts);
  LoadLanguageFile(languageDirs[0], "the English built into the game", menuElements, hints, gameTexts);
  if (language != 0) LoadLanguageFile(languageDirs[language], "English", menuElements, hints, gameTexts);
}

const std::string& XMLParser::GameText(std::string_view key) const {
  auto found = gameTexts.find(key);
  if (found != gameTexts.end()) return found->second[static_cast<size_t>(PluralRules::Category::OTHER)];
  // Kept so the returned reference stays valid and the warning is said once per key.
  static std::map<std::string, std::string, std::less<>> missing;
  auto [it, added] = missing.emplace(std::string(key), std::string(key));
  if (added) LOG_WARNING(LogCategory::Language, "no language file has the game text \"%s\"", it->second.c_str());
  return it->second;
}

std::string XMLParser::GameTextFor(std::string_view key, long long n) const {
  std::string text = GameText(key);
  auto found = gameTexts.find(key);
  if (found != gameTexts.end()) {
    const std::string& form = found->second[static_cast<size_t>(PluralRules::For(static_cast<int>(loadedLanguage), n))];
    if (!form.empty()) text = form;
  }
  const std::string number = std::to_string(n);
  for (size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}
