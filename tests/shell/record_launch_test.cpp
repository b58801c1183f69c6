// The real binary with the record: kills at random moments leave a sound file, and --report gives a CSV that
// Python's csv module reads under the documented header.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/database.h"
#include "progress/progress_record.h"
#include "progress/record_test_support.h"
#include "reports/csv_report.h"
#include "shell/launch_and_kill.h"
#include "support/temp_folder.h"

namespace {

// Drives the real binary over a temporary folder and reads back what it left: the record database,
// the CSV and HTML reports, and the class page. Records come either from the built-in player in a
// launched game or from PlayOneRightAnswer, which writes through ProgressRecord in the test's own
// process. Reports are then made by a separate launch with --report on the same folder, so the
// record must be written before that launch begins.
class RecordLaunchTest : public testing::Test {
 protected:
  void SetUp() override {
    file = dir + "/" + ProgressRecord::FILE_NAME;
    const unsigned seed = std::random_device{}();
    // The seed differs from run to run; `trace` keeps it so that a failing test can print the seed
    // that gave its kill times.
    random.seed(seed);
    trace = "random seed " + std::to_string(seed);
  }

  // Plays with the built-in player and kills the game after a random wait: empty when the kill ended it.
  std::string PlayAndKill(int minMs, int maxMs) {
    return launch_and_kill::LaunchAndKill(dir, {"--autoplay", "0.7"}, minMs, maxMs, random);
  }

  // A classic run of one right answer, "left op right = result", written to the record's file.
  static void PlayOneRightAnswer(ProgressRecord& record, CalculationType op, int left, int right, int result) {
    AskedQuestion q;
    // Both `result` and `answer` get the right value, and the same number is passed as the given
    // answer below, so the question counts as answered correctly.
    q.operation = op, q.left = left, q.right = right, q.result = q.answer = result;
    record.RunStarted(GameMode::CLASSIC);
    record.AnswerJudged(q, result, true, false, 4, 2);
    record.RunEnded(10);
    record.EndFrame();
  }

  // SQLite answers with a single row "ok" for a sound file, so comparing the first row is enough.
  // The two other texts keep a failed open and a missing row apart from reported damage.
  std::string IntegrityCheck() {
    Database db;
    if (!db.OpenForReading(file)) return "cannot open";
    Database::Statement check = db.Prepare("PRAGMA integrity_check");
    return check.Step() ? check.TextAt(0) : "no answer";
  }

  // Declared before `dir`, which is initialised from it; the folder also outlives the other
  // members.
  const TempFolder temp{"reclaunch"};
  const std::string dir = temp.Path();
  std::string file, trace;
  std::mt19937 random;
};

TEST_F(RecordLaunchTest, KillsDuringWritesNeverCorruptTheRecordNorTakeBackAnswers) {
  SCOPED_TRACE(trace);
  size_t before = 0;
  // All launches share one folder, so each continues the record that the previous kill left
  // behind.
  for (int launch = 0; launch < 12; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    ASSERT_EQ(PlayAndKill(300, 1500), "");
    EXPECT_EQ(IntegrityCheck(), "ok");
    const size_t now = record_test::Answers(file).size();
    // Equality is allowed, since a launch may be killed before it has written an answer of its
    // own.
    EXPECT_GE(now, before) << "a kill took back answers an earlier launch had written";
    before = now;
  }
  EXPECT_GT(before, 0u) << "the built-in player answered nothing in all those launches";
  // Nothing was moved aside: every launch found the file sound.
  EXPECT_FALSE(std::ifstream(file + ".corrupt").good());
}

TEST_F(RecordLaunchTest, TheCsvReportLoadsInPythonWithTheDocumentedHeader) {
  const std::string bin = ZIBBIT_BINARY;
  const std::string csv = dir + "/report.csv";
  ASSERT_EQ(std::system((bin + " --headless --seed 5 --autoplay 0.6 --frames 5000 --data-dir " + dir +
                         " >/dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system((bin + " --data-dir " + dir + " --report " + csv + " >/dev/null 2>&1").c_str()), 0);
  // Counted straight from the database, as an independent figure to hold the CSV's row count
  // against.
  const size_t answers = record_test::Answers(file).size();
  ASSERT_GT(answers, 3u);
  // Every row has every column; numbers parse; correct and helped are 0 or 1; answered_at is ISO 8601.
  const std::string check =
      "import csv, datetime, sys\n"
      "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
      "assert ','.join(rows[0].keys()) == sys.argv[2], list(rows[0].keys())\n"
      "for r in rows:\n"
      "    assert None not in r.values() and None not in r, r\n"
      "    datetime.datetime.fromisoformat(r['answered_at'].replace('Z', '+00:00'))\n"
      "    int(r['left_operand']); int(r['right_operand']); int(r['expected_answer']); float(r['answer_seconds'])\n"
      "    assert r['correct'] in ('0', '1') and r['helped'] in ('0', '1'), r\n"
      "    assert r['mode'] == 'classic' and r['operation'] in ('addition','subtraction','multiplication','division')\n"
      "print(len(rows))\n";
  // The temporary stream closes at the end of this statement, so the script is completely on disk
  // before Python opens it.
  std::ofstream(dir + "/check.py") << check;
  // The header travels unquoted as one shell argument, so it must hold no spaces or characters
  // special to the shell.
  const std::string command = "python3 " + dir + "/check.py " + csv + " " + CSV_REPORT_HEADER + " > " + dir + "/n";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream count(dir + "/n");
  // Starts at 0 so that an unreadable count fails the comparison, as more than 3 answers are known
  // to exist.
  size_t rows = 0;
  count >> rows;
  EXPECT_EQ(rows, answers);
}

TEST_F(RecordLaunchTest, AReportNeedsACsvOrHtmlFileAndARecord) {
  const std::string bin = ZIBBIT_BINARY;
  // Exit status 2 stands for a file name of the wrong kind, and 1, below, for a good name with no
  // record to report on.
  EXPECT_EQ(WEXITSTATUS(std::system((bin + " --report " + dir + "/r.txt >/dev/null 2>&1").c_str())), 2);
  for (const char* page : {"/r.csv", "/r.html"})
    EXPECT_EQ(WEXITSTATUS(std::system((bin + " --data-dir " + dir + " --report " + dir + page + " >/dev/null 2>&1").c_str())), 1)
        << page << ": no record yet: a clear failure, not an empty report";
}

TEST_F(RecordLaunchTest, TheHtmlReportOfAPlayedRecordHoldsTheMapAndNothingFromElsewhere) {
  const std::string bin = ZIBBIT_BINARY;
  const std::string page = dir + "/report.html";
  ASSERT_EQ(std::system((bin + " --headless --seed 5 --autoplay 0.6 --frames 3000 --data-dir " + dir +
                         " >/dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system((bin + " --data-dir " + dir + " --report " + page + " >/dev/null 2>&1").c_str()), 0);
  std::ifstream file(page);
  const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("<table class=\"map\">"), std::string::npos);
  EXPECT_NE(html.find("<polyline"), std::string::npos) << "the plot over time";
  // Each of these is a way for a page to run code or fetch something; the report has to display on
  // its own, without other files or a network.
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST_F(RecordLaunchTest, TheHtmlReportIsOfTheChildInPlay) {
  {
    // The inner block ends the record's life before the binary is launched on the same folder.
    ProgressRecord record(dir);
    const int64_t second = record.AddPlayer("Ben").value_or(0);
    ASSERT_TRUE(record.ChoosePlayer(second));
    PlayOneRightAnswer(record, CalculationType::MULTIPLICATION, 7, 8, 56);
    // This file tells the launched binary which child is in play; the choice made on `record`
    // above serves only the answer written here.
    std::ofstream(dir + "/zibbit-players.txt") << "Chosen=" << second << "\n";
  }
  const std::string page = dir + "/report.html";
  ASSERT_EQ(std::system((std::string(ZIBBIT_BINARY) + " --data-dir " + dir + " --report " + page +
                         " >/dev/null 2>&1").c_str()), 0);
  std::ifstream file(page);
  const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("Practised: 1 fact"), std::string::npos) << "Ben's answer is on his page";
}

// Each child's file holds only their answers, as the class page (which names a file's child by its name) needs.
TEST_F(RecordLaunchTest, TheCsvReportIsOfTheChildInPlay) {
  // Lives outside the block because the loop below needs the id after the record has been closed.
  int64_t ben = 0;
  {
    ProgressRecord record(dir);
    // Played before Ben is added and chosen, so this answer belongs to the default player and the
    // next one to Ben.
    PlayOneRightAnswer(record, CalculationType::SUMMATION, 2, 3, 5);
    ben = record.AddPlayer("Ben").value_or(0);
    ASSERT_TRUE(record.ChoosePlayer(ben));
    PlayOneRightAnswer(record, CalculationType::MULTIPLICATION, 7, 8, 56);
  }
  const std::string bin = ZIBBIT_BINARY;
  // Both children are reported to the same path in turn, so the second report must replace the
  // first for the one-row check to hold.
  for (const int64_t child : {ProgressRecord::DEFAULT_PLAYER, ben}) {
    std::ofstream(dir + "/zibbit-players.txt") << "Chosen=" << child << "\n";
    const std::string csv = dir + "/child.csv";
    ASSERT_EQ(std::system((bin + " --data-dir " + dir + " --report " + csv + " >/dev/null 2>&1").c_str()), 0);
    std::ifstream file(csv);
    std::string header, row, more;
    std::getline(file, header);
    ASSERT_TRUE(std::getline(file, row)) << "player " << child;
    // The player is the second column: in a row starting "abc,2," the first comma is at 3, so the
    // field starts at 4, ends before the comma at 5, and reads "2".
    const size_t playerAt = row.find(',') + 1;
    EXPECT_EQ(row.substr(playerAt, row.find(',', playerAt) - playerAt), std::to_string(child));
    // The outer commas pin whole fields, so that 12,3,5 would not pass for 2,3,5.
    EXPECT_NE(row.find(child == ben ? ",7,8,56," : ",2,3,5,"), std::string::npos) << row;
    EXPECT_FALSE(std::getline(file, more)) << "another child's answer: " << more;
  }
}

// What the class page's command tells the teacher, word for word, for one child's file and for two.
TEST_F(RecordLaunchTest, TheClassPageCommandCountsTheChildrenItTook) {
  {
    ProgressRecord record(dir);
    PlayOneRightAnswer(record, CalculationType::SUMMATION, 2, 3, 5);
  }
  const std::string bin = ZIBBIT_BINARY;
  // Both files are made from the same record, so the two-children line below shows that files are
  // counted, not differing answers.
  for (const char* child : {"ada.csv", "ben.csv"})
    ASSERT_EQ(std::system((bin + " --data-dir " + dir + " --report " + dir + "/" + child + " >/dev/null 2>&1").c_str()), 0);
  const std::string page = dir + "/class.html";
  for (const auto& [inputs, told] : std::vector<std::pair<std::string, std::string>>{
           {dir + "/ada.csv", ": 1 child, 0 rows left out\n"},
           {dir + "/ada.csv " + dir + "/ben.csv", ": 2 children, 0 rows left out\n"}}) {
    FILE* out = popen((bin + " --class-report " + page + " " + inputs + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(out, nullptr);
    // fgets keeps the line break, which is why the expected texts end with one.
    char line[512] = {};
    const bool read = fgets(line, sizeof line, out) != nullptr;
    // Closed before `read` is asserted, so that the child process is waited for even when it
    // printed nothing.
    EXPECT_EQ(WEXITSTATUS(pclose(out)), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), page + told);
  }
}

}  // namespace
