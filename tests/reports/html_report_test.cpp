// The HTML report on a small record: every map cell carries its state's class and symbol, the summary and the
// week are filled, the words follow the language, and nothing is fetched from elsewhere.
#include "reports/html_report.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "menus/xml_parser.h"
#include "progress/progress_record.h"
#include "support/temp_folder.h"

namespace {

// Builds the HTML report from a small record and searches the page's text for what a reader should
// see. SetUp stores three right answers to 7 x 8 and one wrong answer to 23 + 4; Report then
// writes the page in a chosen language and returns it as one string. The tests compare cells,
// summary, language and decimal marks with that record, and the last one checks the two ways
// writing can fail. The record is closed when SetUp ends, so the report reads a finished file.
constexpr int64_t NOON_MS = 1767268800000;  // 2026-01-01 12:00 UTC

class HtmlReportTest : public testing::Test {
 protected:
  void SetUp() override {
    ProgressRecord record(dir);
    AskedQuestion product;
    product.operation = CalculationType::MULTIPLICATION;
    product.left = 7, product.right = 8, product.result = 56, product.answer = 56;
    // Three right answers are just enough for the rule the page prints, at least 3 of the last 4,
    // so this fact counts as mastered.
    for (int k = 0; k < 3; ++k) record.AnswerJudged(product, 56, true, false, 2, 0);
    AskedQuestion sum;
    sum.operation = CalculationType::SUMMATION;
    sum.left = 23, sum.right = 4, sum.result = 27, sum.answer = 27;
    // The answer 20 instead of 27 is wrong, which leaves the cell for two digits plus one digit at
    // not-yet.
    record.AnswerJudged(sum, 20, false, false, 2, 0);
    record.EndFrame();
  }

  // Each call loads the words afresh and writes to the same page name, so a test can go through
  // several languages in turn.
  std::string Report(int language, bool& written, std::string& error) {
    XMLParser words;
    words.LoadLanguage(language);
    const std::string page = dir + "/report.html";
    written = WriteHtmlReport(dir + "/" + ProgressRecord::FILE_NAME, ProgressRecord::DEFAULT_PLAYER, page,
                              words, {NOON_MS, 0}, error);
    std::ifstream file(page);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after the last hit, so it moves forward each time and ends
    // at npos.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  const TempFolder temp{"html"};
  // Initialised from temp, which must therefore be declared first.
  const std::string dir = temp.Path();
};

TEST_F(HtmlReportTest, ThePageHoldsEveryCellWithItsStateAndTheSummary) {
  bool written = false;
  std::string error;
  const std::string html = Report(0, written, error);
  ASSERT_TRUE(written) << error;
  EXPECT_NE(html.find("<td class=\"mastered\" title=\"7 × 8 = 56\">✓</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"not-yet\" title=\"2 digits + 1 digit\">○</td>"), std::string::npos);
  // Two 12 x 12 grids and two 3 x 3 ones, every cell marked.
  EXPECT_EQ(Count(html, "<td class=\"mastered\""), 1u);
  EXPECT_EQ(Count(html, "<td class=\"not-yet\""), 1u);
  // Every cell but the three no difference can fall in.
  EXPECT_EQ(Count(html, "<td class=\"never\""), 2u * 144 + 9 + 6 - 2);
  // The empty cells belong to the 3 x 3 grid of differences. The sum comes out even: 288 + 9 + 6 -
  // 2 = 301 never cells, two marked ones and these three make the 306 cells of the four grids.
  EXPECT_EQ(Count(html, "<td></td>"), 3u);
  // Two questions were answered, yet one fact is practised: the sum counts towards its digit cell,
  // not as a fact.
  EXPECT_NE(html.find("Practised: 1 fact · Known well: 1"), std::string::npos);
  EXPECT_NE(html.find("right in at least 3 of the last 4 answers, each within 5 seconds"), std::string::npos);
  EXPECT_NE(html.find("<polyline"), std::string::npos);
  EXPECT_NE(html.find("@page"), std::string::npos) << "sized for print";
  // Any of these marks could make the page depend on a second file or an address.
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST_F(HtmlReportTest, TheWordsFollowTheLanguage) {
  bool written = false;
  std::string error;
  const std::string html = Report(XMLParser::LanguageFromCode("GER"), written, error);
  ASSERT_TRUE(written) << error;
  EXPECT_NE(html.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(html.find("Einmaleins"), std::string::npos);
  // The English heading must be gone too; finding the German word alone would not rule out a mixed
  // page.
  EXPECT_EQ(html.find("Times tables"), std::string::npos);
}

// The plot's scale of seconds (quarters of 10 s for these quick answers) is written as the Progress view writes
// a time: 2.5 in English, Japanese and Korean, 2,5 in the other languages.
TEST_F(HtmlReportTest, TheSecondsAreWrittenWithTheLanguagesDecimalMark) {
  struct Case {
    int language;
    const char* mark;
  };
  for (const Case& c : {Case{0, "."}, Case{1, ","}, Case{2, "."}, Case{3, ","}, Case{4, ","}, Case{5, ","},
                        Case{6, ","}, Case{7, ","}, Case{8, "."}, Case{9, ","}, Case{10, ","}}) {
    bool written = false;
    std::string error;
    const std::string html = Report(c.language, written, error);
    ASSERT_TRUE(written) << error;
    // These are format strings: the %s takes the language's mark, so "2%s5 s<" becomes "2.5 s<" or
    // "2,5 s<". The closing < ties the text to the end of its element.
    for (const char* seconds : {"2%s5 s<", "5%s0 s<", "7%s5 s<"}) {
      char expected[16];
      snprintf(expected, sizeof expected, seconds, c.mark);
      EXPECT_NE(html.find(expected), std::string::npos) << "language " << c.language << " lacks " << expected;
    }
  }
}

TEST_F(HtmlReportTest, AMissingRecordOrAnUnwritableFileIsAClearFailure) {
  XMLParser words;
  words.LoadLanguage(0);
  std::string error;
  EXPECT_FALSE(WriteHtmlReport(dir + "/none.sqlite", 1, dir + "/r.html", words, {NOON_MS, 0}, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  // Emptied so that the first failure's message cannot stand in for the second's.
  error.clear();
  // The record is readable here; what fails is the page's folder, which does not exist.
  EXPECT_FALSE(WriteHtmlReport(dir + "/" + ProgressRecord::FILE_NAME, 1, dir + "/no/such/folder/r.html",
                               words, {NOON_MS, 0}, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
