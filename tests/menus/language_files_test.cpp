// Checks every shipped language file has the entries the menus index into, in a shape they can show.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Loads each language's XML file and checks the texts by their position, since the menus find an
// entry by its index and not by a name. LoadLanguage reads both sections through ReadSection,
// which decodes each entry with DecodeUtf8 and keeps the bytes next to the code points. The
// fixture's SetUp loads the file under test and stops the test if an entry count is wrong, so the
// test bodies can index without checking. Adding or moving a menu entry means updating this count
// and the element numbers below together.
constexpr std::size_t MENU_COUNT = 27;
constexpr std::size_t HINT_COUNT = 8;
constexpr std::size_t FIRST_MODE_ELEMENT = 22;  // 22..24: mode name, '\n', short explanation
constexpr std::size_t LAST_MODE_ELEMENT = 24;
constexpr std::size_t DELETE_KEY_ELEMENT = 20;
constexpr std::size_t MODE_NAME_MAX = 14;  // limits in code points: they sit on buttons
constexpr std::size_t MODE_EXPLANATION_MAX = 20;
constexpr std::size_t DELETE_KEY_MAX = 8;  // "Cancella", the Italian keypad word; the label shrinks to fit
constexpr std::size_t HINT_MAX = 60;
constexpr const char* REFERENCE_FILE = "ENG.xml";
constexpr char32_t FULL_WIDTH_COLON = 0xFF1A;  // what Japanese input gives for ':'
constexpr char32_t NO_BREAK_SPACE = 0xA0;

// The game appends ":" (or a line break) to these itself.
const std::vector<std::size_t> CAPTION_ELEMENTS = {0, 1, 6, 12, 26};
// Slider notes shown after the difficulty while it rises or is locked.
const std::vector<std::size_t> BRACKETED_ELEMENTS = {7, 8};

// The bytes for messages, the code points for counting and character checks.
struct Entry {
  std::string utf8;
  std::u32string text;
};

// Both lists keep the order of the file, so a position here is the element's index within its
// section.
struct LanguageTexts {
  std::vector<Entry> menu;
  std::vector<Entry> hints;
};

// Strict decoder: a file saved in another encoding must fail here instead of showing mojibake.
std::optional<std::u32string> DecodeUtf8(const std::string& text) {
  // The smallest code point that needs 1, 2, 3 or 4 bytes, indexed by the number of extra bytes.
  // It catches overlong forms: C0 80 decodes to 0, which is below 0x80, and is refused.
  static constexpr char32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
  std::u32string decoded;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits tell how many bytes follow: 110 means one, 1110 two, 11110 three. A
    // stray continuation byte (80..BF) matches none of them and gives -1.
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    // The negative case must be tested first, as the cast would turn -1 into a huge number. The
    // second half refuses a sequence cut off by the end of the text, such as a lone C3 as the last
    // byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    // Drops the length bits from the lead byte: the mask is 1F for one extra byte, 0F for two and
    // 07 for three.
    auto code = static_cast<char32_t>(extra == 0 ? lead : lead & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits. For C3 A9 the lead leaves 3, and 3 shifted by six plus
      // 29 (hex) gives E9, the letter é.
      code = (code << 6) | (next & 0x3F);
    }
    // Surrogates are halves of UTF-16 pairs and are not valid in UTF-8, even though their bit
    // pattern would decode.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < MIN_FOR_LENGTH[extra] || code > 0x10FFFF || surrogate) return std::nullopt;
    decoded.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  // Empty input gives an empty text and not nullopt, so an empty entry is reported by the
  // non-empty check and not as bad UTF-8.
  return decoded;
}

// Symbol blocks, private use and astral code points (mostly emoji) have no glyph in ordinary fonts.
bool IsOrdinaryCharacter(char32_t code) {
  // The line break is let through here because the mode entries need one;
  // OnlyModeEntriesBreakTheLine checks where it may stand.
  const bool control = code < 0x20 && code != U'\n';
  const bool symbols = code >= 0x2190 && code <= 0x2BFF;
  const bool privateUse = code >= 0xE000 && code <= 0xF8FF;
  const bool variationSelector = code >= 0xFE00 && code <= 0xFE0F;
  return !control && !symbols && !privateUse && !variationSelector && code <= 0xFFFF;
}

bool IsSpace(char32_t code) {
  // The no-break space counts too, since padding made of it looks just like ordinary spaces in an
  // editor.
  return code == U' ' || code == U'\n' || code == U'\t' || code == NO_BREAK_SPACE;
}

std::size_t CountOf(const std::u32string& text, char32_t wanted) {
  std::size_t count = 0;
  for (const char32_t code : text) count += code == wanted ? 1 : 0;
  return count;
}

std::string PathOf(const std::string& fileName) {
  return std::string(ZIBBIT_RESOURCE_DIR "/lang/") + fileName;
}

// Reads one section; an entry that is not a single run of valid UTF-8 text fails the test it came from.
std::vector<Entry> ReadSection(const pugi::xml_document& document, const char* xpath) {
  std::vector<Entry> texts;
  for (const pugi::xpath_node& node : document.select_nodes(xpath)) {
    const pugi::xml_node element = node.node();
    const std::size_t index = texts.size();
    // First and last child are equal when there is one child or none, so an empty element passes
    // here and is caught later as empty text.
    EXPECT_EQ(element.first_child(), element.last_child()) << xpath << " " << index << " is not plain text";
    const std::string utf8 = element.child_value();
    const std::optional<std::u32string> text = DecodeUtf8(utf8);
    EXPECT_TRUE(text.has_value()) << xpath << " " << index << " is not valid UTF-8";
    // Added even when decoding failed, so later entries keep their index and the section its
    // count. The bytes are copies and outlive the XML document.
    texts.push_back({utf8, text.value_or(U"")});
  }
  return texts;
}

// Default parse options keep inner line breaks and turn CRLF into '\n'.
std::optional<LanguageTexts> LoadLanguage(const std::string& fileName) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_file(PathOf(fileName).c_str());
  EXPECT_TRUE(result) << PathOf(fileName) << ": " << result.description() << " at byte " << result.offset;
  // EXPECT_TRUE only records the failure; without this return the sections of a file that did not
  // parse would be read.
  if (!result) return std::nullopt;
  return LanguageTexts{ReadSection(document, "/Game/MainMenu/Element"),
                       ReadSection(document, "/Game/Hints/Element")};
}

bool IsModeElement(std::size_t index) { return index >= FIRST_MODE_ELEMENT && index <= LAST_MODE_ELEMENT; }

class LanguageFileTest : public ::testing::TestWithParam<const char*> {
 protected:
  // A failed ASSERT here keeps the test body from running, which is what makes the fixed indexes
  // in the tests valid.
  void SetUp() override {
    std::optional<LanguageTexts> loaded = LoadLanguage(GetParam());
    ASSERT_TRUE(loaded.has_value());
    texts = *loaded;
    ASSERT_EQ(texts.menu.size(), MENU_COUNT) << "menu entries";
    ASSERT_EQ(texts.hints.size(), HINT_COUNT) << "hint entries";
  }

  // Every entry with a label naming where it sits, so a failure points at the culprit.
  std::vector<std::pair<std::string, const Entry*>> AllEntries() const {
    // The pointers lead into the fixture's own texts and hold as long as those vectors are not
    // changed.
    std::vector<std::pair<std::string, const Entry*>> entries;
    for (std::size_t i = 0; i < texts.menu.size(); ++i)
      entries.emplace_back(Where("menu", i), &texts.menu[i]);
    for (std::size_t i = 0; i < texts.hints.size(); ++i)
      entries.emplace_back(Where("hint", i), &texts.hints[i]);
    return entries;
  }

  static std::string Where(const char* section, std::size_t index) {
    return std::string(section) + " " + std::to_string(index);
  }

  LanguageTexts texts;
};

TEST_P(LanguageFileTest, EntriesAreNonEmptyUnpaddedAndUseOrdinaryCharacters) {
  for (const auto& [where, entry] : AllEntries()) {
    const std::u32string& text = entry->text;
    EXPECT_FALSE(text.empty()) << where;
    // front() and back() must not be called on an empty string.
    if (text.empty()) continue;
    EXPECT_FALSE(IsSpace(text.front()) || IsSpace(text.back()))
        << where << " is padded: '" << entry->utf8 << "'";
    for (const char32_t code : text) {
      EXPECT_TRUE(IsOrdinaryCharacter(code)) << where << " has U+" << std::hex << static_cast<unsigned>(code);
    }
  }
}

TEST_P(LanguageFileTest, OnlyModeEntriesBreakTheLine) {
  for (std::size_t i = 0; i < texts.menu.size(); ++i) {
    // One break exactly for entries 22 to 24, none for the rest: a second break in a mode entry
    // fails as well.
    const std::size_t expected = IsModeElement(i) ? 1 : 0;
    EXPECT_EQ(CountOf(texts.menu[i].text, U'\n'), expected) << Where("menu", i) << ": " << texts.menu[i].utf8;
  }
  for (std::size_t i = 0; i < texts.hints.size(); ++i) {
    EXPECT_EQ(CountOf(texts.hints[i].text, U'\n'), 0u) << Where("hint", i) << ": " << texts.hints[i].utf8;
  }
}

TEST_P(LanguageFileTest, ModeEntriesHoldAShortNameAndExplanation) {
  for (std::size_t i = FIRST_MODE_ELEMENT; i <= LAST_MODE_ELEMENT; ++i) {
    const std::u32string& text = texts.menu[i].text;
    const std::size_t lineBreak = text.find(U'\n');
    // Has to stop the test: the lengths below are meaningless if no break was found.
    ASSERT_NE(lineBreak, std::u32string::npos) << Where("menu", i) << ": " << texts.menu[i].utf8;
    const std::size_t nameLength = lineBreak;
    // The break itself is not counted. For "Classic\nType it" the size is 15 and the break is at
    // 7, so the name has 7 characters and the explanation 15 - 7 - 1 = 7.
    const std::size_t explanationLength = text.size() - lineBreak - 1;
    EXPECT_GT(nameLength, 0u) << Where("menu", i);
    EXPECT_GT(explanationLength, 0u) << Where("menu", i);
    EXPECT_LE(nameLength, MODE_NAME_MAX) << Where("menu", i) << ": " << texts.menu[i].utf8;
    EXPECT_LE(explanationLength, MODE_EXPLANATION_MAX) << Where("menu", i) << ": " << texts.menu[i].utf8;
  }
}

TEST_P(LanguageFileTest, CaptionsLeaveTheColonToTheGame) {
  for (const std::size_t i : CAPTION_ELEMENTS) {
    const std::u32string& caption = texts.menu[i].text;
    // Japanese text may carry the full-width colon, so both forms are counted; either would show
    // up doubled beside the game's own.
    EXPECT_EQ(CountOf(caption, U':') + CountOf(caption, FULL_WIDTH_COLON), 0u)
        << Where("menu", i) << ": " << texts.menu[i].utf8;
  }
}

TEST_P(LanguageFileTest, SliderNotesAreBracketed) {
  for (const std::size_t i : BRACKETED_ELEMENTS) {
    const std::u32string& note = texts.menu[i].text;
    // The empty check comes first, as front() and back() need at least one character.
    EXPECT_TRUE(!note.empty() && note.front() == U'(' && note.back() == U')')
        << Where("menu", i) << ": " << texts.menu[i].utf8;
  }
}

TEST_P(LanguageFileTest, ShortTextsFitTheirPlace) {
  const Entry& deleteKey = texts.menu[DELETE_KEY_ELEMENT];
  // Counts code points and not bytes, so Cyrillic or Korean words get the same room as Latin ones.
  EXPECT_LE(deleteKey.text.size(), DELETE_KEY_MAX) << "delete key: " << deleteKey.utf8;
  for (std::size_t i = 0; i < texts.hints.size(); ++i) {
    EXPECT_LE(texts.hints[i].text.size(), HINT_MAX) << Where("hint", i) << ": " << texts.hints[i].utf8;
  }
}

TEST_P(LanguageFileTest, HintsAreTranslated) {
  // The English file would match itself on every hint, so it is skipped.
  if (std::string(GetParam()) == REFERENCE_FILE) GTEST_SKIP() << "the reference language itself";
  const std::optional<LanguageTexts> reference = LoadLanguage(REFERENCE_FILE);
  ASSERT_TRUE(reference.has_value());
  // Guards the indexing of the reference below, which did not go through SetUp's count check.
  ASSERT_EQ(reference->hints.size(), texts.hints.size());
  for (std::size_t i = 0; i < texts.hints.size(); ++i) {
    // Only an exact copy of the English hint at the same position fails; a partly translated line
    // passes.
    EXPECT_NE(texts.hints[i].utf8, reference->hints[i].utf8)
        << Where("hint", i) << " is still the English line";
  }
}

// Runs each test above once per file. A new language file is checked only once its name is listed
// here.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFileTest,
                         ::testing::Values("ENG.xml", "GER.xml", "JAP.xml", "TR.xml", "DUT.xml", "SPA.xml",
                                           "POR.xml", "RUS.xml", "KOR.xml", "FR.xml", "ITA.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string fileName = info.param;
                           // Test names may not contain a dot, so the extension is cut off:
                           // "ENG.xml" becomes "ENG".
                           return fileName.substr(0, fileName.find('.'));
                         });

}  // namespace
