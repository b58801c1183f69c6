// Language tables: fallbacks to English, oversized files, full reloads, text kept as written.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "support/resource_folder.h"

namespace {

std::string Elements(const std::string& prefix, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "<Element>" + prefix + std::to_string(i) + "</Element>";
  return out;
}

std::string LanguageFile(const std::string& prefix, int menu, int hints) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Game><MainMenu>" + Elements(prefix, menu) + "</MainMenu><Hints>" +
         Elements(prefix + "hint", hints) + "</Hints></Game>";
}

class XMLParserTest : public testing::Test {
 protected:
  void SetUp() override {
    mkdir((root + "/lang").c_str(), 0755);
    Write("ENG", LanguageFile("en", 27, 8));
    parser = engine.CreateObject("XMLParser")->AddComponent<XMLParser>();
    Log::ClearCaptured();
  }
  void Write(const std::string& code, const std::string& content) { std::ofstream(root + "/lang/" + code + ".xml") << content; }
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
                 Case{"RUS", 7, "not xml at all"}}) {
    if (c.content) Write(c.code, c.content);
    Log::ClearCaptured();
    Load(c.language);
    EXPECT_EQ(parser->menuElements[0], "en0") << c.code;
    EXPECT_EQ(parser->hints[7], "enhint7") << c.code;
    EXPECT_NE(Log::Captured().find(std::string("lang/") + c.code + ".xml"), std::string::npos) << Log::Captured();
  }
}

TEST_F(XMLParserTest, AShortFileGetsEnglishForWhatItLacksAndALongOneIsCut) {
  Write("SPA", LanguageFile("es", 20, 3));
  Load(5);
  EXPECT_EQ(parser->menuElements[19], "es19");
  EXPECT_EQ(parser->menuElements[20], "en20");
  EXPECT_EQ(parser->hints[2], "eshint2");
  EXPECT_EQ(parser->hints[3], "enhint3");
  Write("ITA", LanguageFile("it", 30, 9));
  Log::ClearCaptured();
  Load(10);
  EXPECT_EQ(parser->menuElements[26], "it26");
  EXPECT_NE(Log::Captured().find("only the first 27"), std::string::npos) << Log::Captured();
}

TEST_F(XMLParserTest, ALoadReplacesEveryEntryAndKeepsInnerLineBreaks) {
  Write("FR", "<Game><MainMenu>" + Elements("fr", 26) + "<Element>Classique\n  Tape la réponse</Element></MainMenu><Hints>" +
                  Elements("frhint", 8) + "</Hints></Game>");
  Load(9);
  EXPECT_EQ(parser->menuElements[26], "Classique\n  Tape la réponse");
  Load(0);
  for (int i = 0; i < XMLParser::NUMBER_OF_MENU_ELEMENTS; ++i) EXPECT_EQ(parser->menuElements[i], "en" + std::to_string(i));
  for (int i = 0; i < XMLParser::NUMBER_OF_HINTS; ++i) EXPECT_EQ(parser->hints[i], "enhint" + std::to_string(i));
}

TEST(LearnLanguageTest, MapsSystemLocalesToTheElevenLanguages) {
  struct Case {
    const char* locale;
    XMLParser::Language language;
  };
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
    return file.insert(file.rfind("</Game>"), "<Zibbit>" + texts + "</Zibbit>");
  };
  Write("ENG", withGameTexts("en", "<Text key=\"Hello\">Hi</Text><Text key=\"Bye\">Bye</Text>"));
  Write("GER", withGameTexts("de", "<Text key=\"Hello\">Hallo</Text><Text key=\"Bye\"></Text><Text>ohne</Text>"));
  Load(1);
  EXPECT_EQ(parser->GameText("Hello"), "Hallo");
  EXPECT_EQ(parser->GameText("Bye"), "Bye") << "an empty entry falls back to English";
  Log::ClearCaptured();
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
  Write("ENG", withGameTexts("en", "<Text key=\"Hello\">Hi</Text><Text key=\"Bye\">Bye</Text>"));
  Write("JAP", withGameTexts("ja", "<Text key=\"Hello\">こんにちは</Text>"));
  Write("KOR", withGameTexts("ko", "<Text key=\"Hello\">안녕</Text><Text key=\"Bye\">잘 가</Text>"));
  Log::ClearCaptured();
  Load(2);
  EXPECT_EQ(parser->GameText("Bye"), "Bye");
  const std::string log = Log::Captured();
  EXPECT_NE(log.find("lang/JAP.xml: 1 of the game's 2 own texts are missing (\"Bye\" first)"),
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
  Write("RUS", withGameTexts("ru", "<Text key=\"Apples\" one=\"{n} яблоко\" few=\"{n} яблока\">{n} яблок</Text>"));
  Load(0);
  EXPECT_EQ(parser->GameTextFor("Apples", 1), "1 apple");
  EXPECT_EQ(parser->GameTextFor("Apples", 21), "21 apples");
  Load(7);
  EXPECT_EQ(parser->GameTextFor("Apples", 21), "21 яблоко");
  EXPECT_EQ(parser->GameTextFor("Apples", 23), "23 яблока");
  EXPECT_EQ(parser->GameTextFor("Apples", 25), "25 яблок") << "no 'many' form: the words stand in";
  EXPECT_EQ(parser->GameTextFor("Pears", 2), "2 pears") << "the English entry, whole, where the file has none";
  EXPECT_EQ(parser->GameTextFor("NoSuchText", 3), "NoSuchText");
}

}  // namespace
