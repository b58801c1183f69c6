// Language tables: fallbacks to English, oversized files, full reloads, text kept as written.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "menus/xml_parser.h"

#include "menus/builtin_english.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "support/resource_folder.h"

namespace {

std::string Elements(const std::string& prefix, int count) {
  std::string out;
  // i is the entry's index in the parsed table: the prefix "en" gives en0, en1 and so on, so a
  // test can tell from the text alone which file and which slot it came from.
  for (int i = 0; i < count; ++i) out += "<Element>" + prefix + std::to_string(i) + "</Element>";
  return out;
}

// Hints get "hint" added to the prefix, so an entry that landed in the wrong table would show:
// menu slot 3 holds en3, hint 3 holds enhint3.
std::string LanguageFile(const std::string& prefix, int menu, int hints) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Game><MainMenu>" + Elements(prefix, menu) + "</MainMenu><Hints>" +
         Elements(prefix + "hint", hints) + "</Hints></Game>";
}

class XMLParserTest : public testing::Test {
 protected:
  void SetUp() override {
    mkdir((root + "/lang").c_str(), 0755);
    // 27 menu elements and 8 hints fill both tables, so English can stand in for any slot a test
    // leaves out.
    Write("ENG", LanguageFile("en", 27, 8));
    parser = engine.CreateObject("XMLParser")->AddComponent<XMLParser>();
    Log::ClearCaptured();
  }
  void Write(const std::string& code, const std::string& content) { std::ofstream(root + "/lang/" + code + ".xml") << content; }
  // The language goes through the store, because ParseXML takes no argument and reads its choice
  // there.
  void Load(int language) {
    engine.GetStore().SetInt("Language", language);
    parser->ParseXML();
  }

  Engine engine;
  XMLParser* parser = nullptr;
  const ResourceFolder resources{"lang"};
  const std::string root = resources.Path();
};

TEST_F(XMLParserTest, BrokenOrMissingFilesFallBackToEnglishWithALogLine) {
  struct Case {
    const char* code;
    int language;
    const char* content;  // null: no file at all
  };
  for (Case c : {Case{"GER", 1, nullptr}, Case{"TR", 3, "<Game><MainMenu><Element>x</Element>"},
                 Case{"RUS", 7, "not xml at all"}, Case{"KOR", 8, ""}, Case{"DUT", 4, "\xEF\xBB\xBF\x00\x01"}}) {
    if (c.content) Write(c.code, c.content);
    Log::ClearCaptured();
    Load(c.language);
    EXPECT_EQ(parser->menuElements[0], "en0") << c.code;
    EXPECT_EQ(parser->hints[7], "enhint7") << c.code;
    EXPECT_NE(Log::Captured().find(std::string("lang/") + c.code + ".xml"), std::string::npos) << Log::Captured();
  }
}

TEST_F(XMLParserTest, AShortFileGetsEnglishForWhatItLacksAndALongOneIsCut) {
  // Twenty elements fill slots 0 to 19 and three hints slots 0 to 2. The checks sit on both sides
  // of each seam: es19 next to en20, eshint2 next to enhint3.
  Write("SPA", LanguageFile("es", 20, 3));
  Load(5);
  EXPECT_EQ(parser->menuElements[19], "es19");
  EXPECT_EQ(parser->menuElements[20], "en20");
  EXPECT_EQ(parser->hints[2], "eshint2");
  EXPECT_EQ(parser->hints[3], "enhint3");
  // Three elements and one hint too many: slot 26 keeps the last element that fits, and it26 must
  // not be pushed out by it27 or a later one.
  Write("ITA", LanguageFile("it", 30, 9));
  Log::ClearCaptured();
  Load(10);
  EXPECT_EQ(parser->menuElements[26], "it26");
  EXPECT_NE(Log::Captured().find("only the first 27"), std::string::npos) << Log::Captured();
}

// Entries of blanks and line breaks only would be blank buttons: English shows, and the log names the file.
TEST_F(XMLParserTest, EntriesWithoutWordsGetEnglish) {
  std::string file = LanguageFile("pt", 27, 8);
  for (const char* blank : {"<Element>pt4</Element>", "<Element>pthint6</Element>"})
    file.replace(file.find(blank), std::string(blank).size(), "<Element>  \n\t </Element>");
  Write("POR", file);
  Load(6);
  EXPECT_EQ(parser->menuElements[4], "en4");
  EXPECT_EQ(parser->hints[6], "enhint6");
  EXPECT_EQ(parser->menuElements[5], "pt5");
  // The log counts slots from 0, so number 4 is the entry that held pt4, and the blank hint isn't
  // part of this count of 1.
  EXPECT_NE(Log::Captured().find("lang/POR.xml: 1 menu elements hold no words (number 4 first)"), std::string::npos)
      << Log::Captured();
}

// The English file itself missing, empty, broken or short: the English built into the game shows, every
// label has words.
TEST_F(XMLParserTest, ABrokenEnglishFileGivesWayToTheEnglishBuiltIn) {
  XMLParser builtIn;
  {
    // This scope ends the second ResourceFolder before the loop below, which works with the
    // fixture's own folder. builtIn keeps what it loaded.
    const ResourceFolder real{"lang-real"};
    mkdir((real.Path() + "/lang").c_str(), 0755);
    std::ofstream(real.Path() + "/lang/ENG.xml") << BUILTIN_ENGLISH_XML;
    builtIn.LoadLanguage(0);
  }
  // Guards against a hollow pass: were builtIn empty, the comparisons below could hold between two
  // empty tables.
  ASSERT_FALSE(builtIn.menuElements[0].empty());
  const std::string path = root + "/lang/ENG.xml";
  // The cast gives the list one element type; a bare nullptr beside the string literals would not
  // compile here.
  for (const char* content : {static_cast<const char*>(nullptr), "", "<Game><MainMenu>", "<Game/>"}) {
    SCOPED_TRACE(content ? content : "no file");
    // Done on each pass, so that the null case really has no file and nothing remains of the one
    // before.
    std::remove(path.c_str());
    if (content) Write("ENG", content);
    // Language 1 takes the longer way: its own file is missing, then ENG.xml fails too, and the
    // built-in text must still arrive.
    for (int language : {0, 1}) {  // German has no file here either
      Log::ClearCaptured();
      Load(language);
      EXPECT_EQ(parser->menuElements, builtIn.menuElements);
      EXPECT_EQ(parser->hints, builtIn.hints);
      EXPECT_EQ(parser->GameText("ProgressReport"), builtIn.GameText("ProgressReport"));
      EXPECT_NE(Log::Captured().find("lang/ENG.xml"), std::string::npos) << Log::Captured();
    }
  }
}

TEST_F(XMLParserTest, ALoadReplacesEveryEntryAndKeepsInnerLineBreaks) {
  Write("FR", "<Game><MainMenu>" + Elements("fr", 26) + "<Element>Classique\n  Tape la réponse</Element></MainMenu><Hints>" +
                  Elements("frhint", 8) + "</Hints></Game>");
  Load(9);
  EXPECT_EQ(parser->menuElements[26], "Classique\n  Tape la réponse");
  Load(0);
  // Every slot is checked, not a sample, so a single French entry left from the load before would
  // be found.
  for (int i = 0; i < XMLParser::NUMBER_OF_MENU_ELEMENTS; ++i) EXPECT_EQ(parser->menuElements[i], "en" + std::to_string(i));
  for (int i = 0; i < XMLParser::NUMBER_OF_HINTS; ++i) EXPECT_EQ(parser->hints[i], "enhint" + std::to_string(i));
}

TEST(LearnLanguageTest, MapsSystemLocalesToTheElevenLanguages) {
  struct Case {
    const char* locale;
    XMLParser::Language language;
  };
  // The pairs show that two letters are enough, that _ and - both end them, that case doesn't
  // matter (NL_be), and that a language outside the eleven, or an empty locale, gives ENGLISH.
  for (Case c : {Case{"pt_BR.UTF-8", XMLParser::Language::PORTUGUES}, Case{"pt", XMLParser::Language::PORTUGUES},
                 Case{"zh_CN", XMLParser::Language::ENGLISH}, Case{"en_GB", XMLParser::Language::ENGLISH},
                 Case{"tr_TR", XMLParser::Language::TURKISH}, Case{"ko", XMLParser::Language::KOREAN},
                 Case{"ja-JP", XMLParser::Language::JAPANESE}, Case{"", XMLParser::Language::ENGLISH},
                 Case{"NL_be", XMLParser::Language::DUTCH}})
    EXPECT_EQ(XMLParser::learnLanguage(c.locale), c.language) << c.locale;
}

TEST_F(XMLParserTest, GameTextsComeFromTheLanguageThenEnglishThenTheKeyItself) {
  auto withGameTexts = [](const std::string& prefix, const std::string& texts) {
    std::string file = LanguageFile(prefix, 27, 8);
    // rfind puts the section just before the closing tag of the root, beside MainMenu and Hints.
    return file.insert(file.rfind("</Game>"), "<Zibbit>" + texts + "</Zibbit>");
  };
  Write("ENG", withGameTexts("en", "<Text key=\"Hello\">Hi</Text><Text key=\"Bye\">Bye</Text>"));
  Write("GER", withGameTexts("de", "<Text key=\"Hello\">Hallo</Text><Text key=\"Bye\"></Text><Text>ohne</Text>"));
  Load(1);
  EXPECT_EQ(parser->GameText("Hello"), "Hallo");
  EXPECT_EQ(parser->GameText("Bye"), "Bye") << "an empty entry falls back to English";
  Log::ClearCaptured();
  // The same missing key is asked for twice, and the search below must find it once in the log:
  // the second call may not log again.
  EXPECT_EQ(parser->GameText("NoSuchText"), "NoSuchText");
  EXPECT_EQ(parser->GameText("NoSuchText"), "NoSuchText");
  std::string log = Log::Captured();
  size_t first = log.find("NoSuchText");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("NoSuchText", first + 1), std::string::npos) << "said once: " << log;
}

TEST_F(XMLParserTest, AFileLackingSomeGameTextsSaysSoInTheLogAndACompleteOneIsQuiet) {
  auto withGameTexts = [](const std::string& prefix, const std::string& texts) {
    std::string file = LanguageFile(prefix, 27, 8);
    return file.insert(file.rfind("</Game>"), "<Zibbit>" + texts + "</Zibbit>");
  };
  // The game's English with two texts more, and a language with every one of them.
  std::string english = BUILTIN_ENGLISH_XML;
  english.insert(english.find("</Zibbit>"), "<Text key=\"Hello\">Hi</Text><Text key=\"Bye\">Bye</Text>");
  size_t texts = 0;
  // Counts the entries rather than fixing a number, so the test still holds when the built-in
  // English gains a text. at + 1 moves the search past the match just found.
  for (size_t at = english.find("<Text key="); at != std::string::npos; at = english.find("<Text key=", at + 1)) ++texts;
  Write("ENG", english);
  Write("JAP", withGameTexts("ja", "<Text key=\"Hello\">こんにちは</Text>"));
  Write("KOR", english);
  Log::ClearCaptured();
  Load(2);
  EXPECT_EQ(parser->GameText("Bye"), "Bye");
  const std::string log = Log::Captured();
  EXPECT_NE(log.find("lang/JAP.xml: " + std::to_string(texts - 1) + " of the game's " + std::to_string(texts) +
                     " own texts are missing"),
            std::string::npos)
      << log;
  Log::ClearCaptured();
  Load(8);
  Load(0);
  EXPECT_EQ(Log::Captured(), "") << "English and a complete file";
}

TEST_F(XMLParserTest, CountedGameTextsTakeTheFormOfTheNumberAndFallBackToTheirWords) {
  auto withGameTexts = [](const std::string& prefix, const std::string& texts) {
    std::string file = LanguageFile(prefix, 27, 8);
    return file.insert(file.rfind("</Game>"), "<Zibbit>" + texts + "</Zibbit>");
  };
  Write("ENG", withGameTexts("en", "<Text key=\"Apples\" one=\"{n} apple\">{n} apples</Text>"
                                   "<Text key=\"Pears\" one=\"{n} pear\">{n} pears</Text>"));
  // 21 is ONE, 23 is FEW and 25 is MANY. This entry has no many attribute, so 25 takes the words
  // between the tags.
  Write("RUS", withGameTexts("ru", "<Text key=\"Apples\" one=\"{n} яблоко\" few=\"{n} яблока\">{n} яблок</Text>"));
  Load(0);
  EXPECT_EQ(parser->GameTextFor("Apples", 1), "1 apple");
  // In English 21 is OTHER and takes the words between the tags, whereas the Russian entry below
  // gives 21 its one form.
  EXPECT_EQ(parser->GameTextFor("Apples", 21), "21 apples");
  Load(7);
  EXPECT_EQ(parser->GameTextFor("Apples", 21), "21 яблоко");
  EXPECT_EQ(parser->GameTextFor("Apples", 23), "23 яблока");
  EXPECT_EQ(parser->GameTextFor("Apples", 25), "25 яблок") << "no 'many' form: the words stand in";
  EXPECT_EQ(parser->GameTextFor("Pears", 2), "2 pears") << "the English entry, whole, where the file has none";
  EXPECT_EQ(parser->GameTextFor("NoSuchText", 3), "NoSuchText");
}

}  // namespace
