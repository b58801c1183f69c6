// The class report from three children's exported files, one of them damaged: a row per child, the damaged
// rows named by file and line, the class's weakest facts first; and files that are no answers file at all.
#include "reports/class_report.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "menus/xml_parser.h"
#include "progress/progress_record.h"
#include "reports/answer_csv.h"
#include "reports/csv_report.h"
#include "support/temp_folder.h"

namespace {

// Runs the class report on files made the way the game makes them: Export fills a child's record
// and writes it out as CSV, Page hands a list of such files to WriteClassReport and reads the
// finished page back. The tests then search the page text and the outcome, which lists the rows
// and files left out. The outcome is a member shared by the calls within one test, so a test that
// builds two pages clears it in between. The last test needs no fixture and checks the CSV
// splitting and the time parsing by themselves.
constexpr int64_t NOON_MS = 1767268800000;

// The expected answer is the product itself, so Product(7, 8) expects 56 and the 54 given in
// Export is wrong.
AskedQuestion Product(int left, int right) {
  AskedQuestion q;
  q.operation = CalculationType::MULTIPLICATION;
  q.left = left, q.right = right, q.result = left * right, q.answer = q.result;
  return q;
}

class ClassReportTest : public testing::Test {
 protected:
  void SetUp() override { words.LoadLanguage(0); }

  // A child's device: a record with these answers (7 x 8 always wrong), exported as the game exports it.
  std::string Export(const std::string& child, int rightProducts) {
    // A record's file name is the same for each child, so a folder per child keeps the records
    // apart.
    const std::string folder = dir + "/" + child;
    std::filesystem::create_directory(folder);
    {
      // The inner block destroys the record before WriteCsvReport opens its file.
      ProgressRecord record(folder);
      for (int k = 0; k < rightProducts; ++k) record.AnswerJudged(Product(2, 3), 6, true, false, 2, 0);
      for (int k = 0; k < 2; ++k) record.AnswerJudged(Product(7, 8), 54, false, false, 4, 0);
      record.EndFrame();
    }
    const std::string csv = dir + "/" + child + ".csv";
    std::string error;
    EXPECT_TRUE(WriteCsvReport(folder + "/" + ProgressRecord::FILE_NAME, ProgressRecord::DEFAULT_PLAYER, csv, error)) << error;
    return csv;
  }
  // The page is read back whatever the result was, so the returned text counts only when written
  // is true.
  std::string Page(const std::vector<std::string>& files, bool& written) {
    std::string error;
    written = WriteClassReport(files, dir + "/class.html", words, {NOON_MS, 0}, outcome, error);
    std::ifstream file(dir + "/class.html");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  const TempFolder temp{"class"};
  // Members are initialised in the order they are declared, so temp has to stand above dir, which
  // takes its path.
  const std::string dir = temp.Path();
  XMLParser words;
  ClassReportOutcome outcome;
};

TEST_F(ClassReportTest, ThreeChildrenOneDamagedFileItsBadRowsNamed) {
  const std::string anna = Export("anna", 3), ben = Export("ben", 1), cleo = Export("cleo", 4);
  {
    // Opened for appending, so the exported rows stay; the block closes the stream and flushes it
    // before the page is built.
    std::ofstream damaged(ben, std::ios::app);
    damaged << "garbage\n";                                                                         // line 5
    damaged << "9,1,1,2026-01-01T10:00:00.000Z,classic,cube,2,3,6,result,,5,6,6,1,0,2.000\n";       // line 6
    damaged << "10,1,1,yesterday,classic,addition,2,3,5,result,,5,5,5,1,0,2.000\n";                 // line 7
    damaged << std::string(5000, '7') << "\n";                                                      // line 8
    // A good row after four bad ones shows that reading goes on past the damage.
    damaged << "11,1,1,2026-01-01T10:00:00.000Z,classic,addition,2,3,5,result,,5,5,5,1,0,1.500\n";  // good
  }
  bool written = false;
  const std::string html = Page({anna, ben, cleo}, written);
  ASSERT_TRUE(written);
  EXPECT_EQ(outcome.children, 3);
  EXPECT_EQ(outcome.skippedRows, 4);
  const std::vector<std::string> named = {
      "ben.csv: line 5: it has 1 fields, not 17", "ben.csv: line 6: the operation is not one of the game's",
      "ben.csv: line 7: answered_at is not a time", "ben.csv: line 8: the line is too long or not text"};
  // Comparing the whole list fixes the order and the wording, not just the number of entries.
  EXPECT_EQ(outcome.skipped, named);
  for (const std::string& line : named) EXPECT_NE(html.find(line), std::string::npos) << line;
  for (const char* child : {">anna<", ">ben<", ">cleo<"})
    EXPECT_NE(html.find(child), std::string::npos) << child;
  // Everyone missed 7 x 8 every time: the weakest fact, first in its table; 2 x 3 was always right.
  const size_t weakest = html.find("<table class=\"weakest\">");
  // The searches below start at this position. Without the table the search for 2 × 3 would start
  // at npos, find nothing and pass for the wrong reason.
  ASSERT_NE(weakest, std::string::npos);
  // Three children with two wrong answers each give the 6 answers and the 0% of this row.
  EXPECT_NE(html.find("<td>7 × 8 = 56</td><td>0%</td><td>6</td>", weakest), std::string::npos);
  EXPECT_EQ(html.find("2 × 3 = 6", weakest), std::string::npos);
  EXPECT_NE(html.find("title=\"+ 1 digit\">●"), std::string::npos) << "ben's one good sum counts";
}

TEST_F(ClassReportTest, FilesOfOtherProgramsAreLeftOutByNameAndAFolderIsReadInNameOrder) {
  const std::string anna = Export("anna", 3);
  std::ofstream(dir + "/shopping.csv") << "item,price\nbread,2\n";
  std::ofstream(dir + "/empty.csv") << "";
  // The pattern takes the CSV files alone; anna's record folder stays behind, and class.html is
  // later written outside the folder that is read.
  std::system(("mkdir -p " + dir + "/class && mv " + dir + "/*.csv " + dir + "/class/").c_str());
  const std::vector<std::string> files = ClassReportFiles({dir + "/class"});
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], dir + "/class/anna.csv");
  bool written = false;
  const std::string html = Page(files, written);
  ASSERT_TRUE(written);
  EXPECT_EQ(outcome.children, 1);
  // The skipped files follow the order of the list, so empty.csv comes before shopping.csv.
  ASSERT_EQ(outcome.skipped.size(), 2u);
  EXPECT_NE(outcome.skipped[0].find("empty.csv: "), std::string::npos) << outcome.skipped[0];
  EXPECT_NE(outcome.skipped[1].find("shopping.csv: "), std::string::npos);
  EXPECT_NE(outcome.skipped[1].find("not a file of Zibbit's answers"), std::string::npos)
      << outcome.skipped[1];
  EXPECT_NE(html.find("shopping.csv"), std::string::npos);
  // Cleared so that the two entries counted below can come only from the second call.
  outcome = {};
  Page({dir + "/class/shopping.csv", dir + "/missing.csv"}, written);
  EXPECT_FALSE(written) << "no child's file: no page";
  EXPECT_EQ(outcome.skipped.size(), 2u);
}

TEST(AnswerCsvTest, QuotedFieldsAndTimes) {
  // Four fields come out: a comma inside quotes does not split, a doubled quote becomes one, and
  // the last comma leaves an empty field once the carriage return is dropped.
  EXPECT_EQ(SplitCsvLine("a,\"b,c\",\"say \"\"hi\"\"\",\r"),
            (std::vector<std::string>{"a", "b,c", "say \"hi\"", ""}));
  int64_t ms = 0;
  ASSERT_TRUE(ParseIsoTime("2026-01-01T12:00:00.250Z", ms));
  EXPECT_EQ(ms, NOON_MS + 250);
  ASSERT_TRUE(ParseIsoTime("2026-01-01T12:00:00Z", ms));
  EXPECT_EQ(ms, NOON_MS);
  // An empty text, a thirteenth month, a plain word and a date without a time are all refused.
  for (const char* bad : {"", "2026-13-01T00:00:00Z", "noon", "2026-01-01"})
    EXPECT_FALSE(ParseIsoTime(bad, ms)) << bad;
}

}  // namespace
