// A bad record file is moved aside and a new one started; a folder that refuses files leaves a game without one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/database.h"
#include "platform/log.h"
#include "progress/progress_record.h"
#include "progress/record_test_support.h"
#include "support/temp_folder.h"

namespace {

class RecordFileTest : public testing::Test {
 protected:
  void SetUp() override { file = dir + "/" + ProgressRecord::FILE_NAME; }
  static AskedQuestion Question() {
    AskedQuestion q;
    q.operation = CalculationType::MULTIPLICATION;
    q.left = 7, q.right = 8, q.result = 56, q.answer = 56, q.difficulty = 3;
    return q;
  }
  // One launch that answers once and ends.
  void AnswerOnce(const std::string& folder) {
    ProgressRecord record(folder);
    record.RunStarted(GameMode::CLASSIC);
    record.AnswerJudged(Question(), 56, true, false, 2, 56);
    record.EndFrame();
  }
  const TempFolder temp{"recfile"};
  const std::string dir = temp.Path();
  std::string file;
};

AskedQuestion RecordFileTestQuestion() {
  AskedQuestion q;
  q.operation = CalculationType::MULTIPLICATION;
  q.left = 7, q.right = 8, q.result = 56, q.answer = 56, q.difficulty = 3;
  return q;
}

struct BadFile {
  const char* name;
  const char* asideSuffix;
  void (*make)(const std::string& file);
};

void Garbage(const std::string& file) { std::ofstream(file) << "this is no database, only a child's drawing\n"; }
void Newer(const std::string& file) {
  Database db;
  ASSERT_TRUE(db.Open(file, 99));
  ASSERT_TRUE(db.SetUserVersion(ProgressRecord::SCHEMA_VERSION + 1));
}
void Folder(const std::string& file) { std::filesystem::create_directory(file); }
// A real record whose first page was overwritten: SQLite's header is gone.
void Trampled(const std::string& file) {
  {
    ProgressRecord record(std::filesystem::path(file).parent_path());
    record.RunStarted(GameMode::TRUE_FALSE);
    record.EndFrame();
  }
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.write("ZIBBIT-TRAMPLED-HEADER-ZIBBIT-TRAMPLED", 38);
}

// A record of one answer, cut off half-way through its file (a copy that stopped, a full disk).
void Truncated(const std::string& file) {
  {
    ProgressRecord record(std::filesystem::path(file).parent_path());
    for (int k = 0; k < 200; ++k) record.AnswerJudged(RecordFileTestQuestion(), 56, true, false, 2, 56);
    record.Close();
  }
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}
// A file of SQLite's own that is no record of this game's shape: made by hand, by another program, or a record
// whose tables were dropped or made again with other columns.
void Shaped(const std::string& file, const char* sql) {
  Database db;
  ASSERT_TRUE(db.Open(file, 99));
  ASSERT_TRUE(db.Execute(sql));
}
void TablesMissing(const std::string& file) {
  Shaped(file, "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT, created_at INTEGER); PRAGMA user_version=2;");
}
void AnotherProgramsTables(const std::string& file) { Shaped(file, "CREATE TABLE answers(x, y); CREATE TABLE notes(z);"); }
void OlderTablesOfAnotherShape(const std::string& file) {
  Shaped(file,
         "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT, created_at INTEGER);"
         " CREATE TABLE runs(id INTEGER PRIMARY KEY); CREATE TABLE answers(id INTEGER PRIMARY KEY); PRAGMA user_version=1;");
}

class BadRecordFileTest : public RecordFileTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadRecordFileTest, IsMovedAsideAndANewRecordTakesTheAnswers) {
  GetParam().make(file);
  AnswerOnce(dir);
  EXPECT_TRUE(std::filesystem::exists(file + "." + GetParam().asideSuffix)) << "the old file is kept, not deleted";
  std::vector<record_test::AnswerRow> rows = record_test::Answers(file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].result, 56);
  // The next launch finds the new file sound and moves nothing again.
  AnswerOnce(dir);
  EXPECT_EQ(record_test::Answers(file).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(file + "." + GetParam().asideSuffix + "-1"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadRecordFileTest,
                         testing::Values(BadFile{"Garbage", "corrupt", Garbage}, BadFile{"Newer", "newer", Newer},
                                         BadFile{"Folder", "unopenable", Folder},
                                         BadFile{"Trampled", "corrupt", Trampled},
                                         BadFile{"Truncated", "corrupt", Truncated},
                                         BadFile{"TablesMissing", "unknown", TablesMissing},
                                         BadFile{"AnotherProgramsTables", "unknown", AnotherProgramsTables},
                                         BadFile{"OlderTablesOfAnotherShape", "unknown", OlderTablesOfAnotherShape}),
                         [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// An empty file (a copy stopped before its first write, or made by hand) is a new record, nothing to set aside.
TEST_F(RecordFileTest, AnEmptyFileBecomesTheRecord) {
  std::ofstream{file};
  AnswerOnce(dir);
  EXPECT_EQ(record_test::Answers(file).size(), 1u);
  for (const char* aside : {".corrupt", ".unknown"}) EXPECT_FALSE(std::filesystem::exists(file + aside)) << aside;
}

// Root may write into any folder, so the folder that refuses a file is one whose path runs through a file.
TEST_F(RecordFileTest, AFolderThatRefusesFilesGivesNoRecordAndNoFailure) {
  std::ofstream(dir + "/plain-file") << "x";
  ProgressRecord record(dir + "/plain-file");
  EXPECT_FALSE(record.IsRecording());
  record.RunStarted(GameMode::CLASSIC);
  record.AnswerJudged(Question(), 1, false, false, 1, 0);
  record.EndFrame();
  EXPECT_EQ(std::filesystem::file_size(dir + "/plain-file"), 1u);
}

// A start cut into short tasks opens the file in one and makes the record on it in the next.
TEST_F(RecordFileTest, ARecordMadeInTwoStepsRecordsAsOneMadeAtOnce) {
  for (int launch = 0; launch < 2; ++launch) {
    std::unique_ptr<Database> opened = ProgressRecord::OpenFile(dir);
    ASSERT_TRUE(opened);
    ProgressRecord record(std::move(opened));
    EXPECT_TRUE(record.IsRecording());
    record.RunStarted(GameMode::CLASSIC);
    record.AnswerJudged(Question(), 56, true, false, 2, 56);
    record.EndFrame();
  }
  AnswerOnce(dir);
  EXPECT_EQ(record_test::Answers(file).size(), 3u);
  EXPECT_EQ(record_test::Runs(file).size(), 3u);
}

TEST_F(RecordFileTest, AFileThatCannotBeOpenedInTheFirstOfTwoStepsGivesNoRecordAndNoFailure) {
  std::ofstream(dir + "/plain-file") << "x";
  std::unique_ptr<Database> opened = ProgressRecord::OpenFile(dir + "/plain-file");
  EXPECT_EQ(opened, nullptr);
  ProgressRecord record(std::move(opened));
  EXPECT_FALSE(record.IsRecording());
  record.AnswerJudged(Question(), 1, false, false, 1, 0);
  record.EndFrame();
  EXPECT_EQ(std::filesystem::file_size(dir + "/plain-file"), 1u);
}

TEST_F(RecordFileTest, AFolderThatIsNotThereGivesNoRecordAndNoFailure) {
  ProgressRecord record(dir + "/missing/deeper");
  EXPECT_FALSE(record.IsRecording());
  record.AnswerJudged(Question(), 1, false, false, 1, 0);
  record.EndFrame();
}

TEST_F(RecordFileTest, AnswersWaitWhileAnotherProgramHoldsTheFileAndAreWrittenAfter) {
  ProgressRecord record(dir);
  Database other;
  ASSERT_TRUE(other.Open(file, ProgressRecord::SCHEMA_VERSION));
  ASSERT_TRUE(other.Begin());
  record.AnswerJudged(Question(), 56, true, false, 2, 56);
  record.EndFrame();
  EXPECT_LT(record.LastWriteSeconds(), 0.1) << "the frame did not wait for the other writer";
  other.Commit();
  EXPECT_EQ(record_test::Answers(file).size(), 0u);
  record.EndFrame();
  EXPECT_EQ(record_test::Answers(file).size(), 1u);
}

// Two copies of the game started at the same moment on a new folder: both wait while a third program holds
// the new file, then one sets it up and the other takes the tables it finds. Each copy is its own process.
TEST_F(RecordFileTest, TwoCopiesStartedTogetherOnANewFolderBothRecord) {
  // Forked before the holder opens the file: a SQLite connection must not cross a fork.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> copies;
  for (int i = 0; i < 2; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      char start;
      if (read(go[0], &start, 1) != 1) _exit(2);
      ProgressRecord record(dir);
      record.RunStarted(GameMode::CLASSIC);
      record.EndFrame();
      _exit(record.IsRecording() ? 0 : 1);
    }
    copies.push_back(pid);
  }
  Database holder;
  ASSERT_TRUE(holder.Open(file, 1));
  ASSERT_TRUE(holder.Begin());
  ASSERT_EQ(write(go[1], "gg", 2), 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // both copies now wait for the file
  holder.Rollback();
  for (pid_t pid : copies) {
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy records nothing";
  }
  close(go[0]);
  close(go[1]);
  EXPECT_EQ(record_test::Runs(file).size(), 2u);
}

// The line a launch logs on opening says how many answers the file already holds: the browser's smoke test reads it
// after a reload to see that the record came back from the page's storage.
TEST_F(RecordFileTest, OpeningSaysHowManyAnswersTheRecordHoldsAlready) {
  const LogLevel level = Log::MinimumLevel();
  Log::SetMinimumLevel(LogLevel::Info);
  for (int launch = 0; launch < 3; ++launch) {
    Log::ClearCaptured();
    AnswerOnce(dir);
    const std::string said = "(" + std::to_string(launch) + " recorded before)";
    EXPECT_NE(Log::Captured().find(said), std::string::npos) << Log::Captured();
  }
  Log::SetMinimumLevel(level);
}

// A quick exit closes the record instead of destroying it: what the last frame queued reaches the file, and an
// answer judged after the close is not written.
TEST_F(RecordFileTest, ClosingWritesWhatIsQueuedAndRecordsNothingAfter) {
  ProgressRecord record(dir);
  record.RunStarted(GameMode::CLASSIC);
  record.AnswerJudged(Question(), 56, true, false, 2, 56);
  record.Close();
  EXPECT_FALSE(record.IsRecording());
  EXPECT_EQ(record_test::Answers(file).size(), 1u);
  record.AnswerJudged(Question(), 55, false, false, 3, 56);
  record.EndFrame();
  EXPECT_EQ(record_test::Answers(file).size(), 1u);
}

// The figure comes from the newest answer's number, not from counting rows (which reads a million-answer record
// whole at every launch): answers cleared before the newest one still count.
TEST_F(RecordFileTest, OpeningGivesTheNewestAnswersNumberAfterAnEarlierPlayerIsCleared) {
  int64_t second = 0;
  {
    ProgressRecord record(dir);
    second = record.AddPlayer("Mia").value_or(0);
    ASSERT_TRUE(record.ChoosePlayer(second));
    record.RunStarted(GameMode::CLASSIC);
    for (int i = 0; i < 2; ++i) record.AnswerJudged(Question(), 56, true, false, 2, 56);
    record.EndFrame();
  }
  AnswerOnce(dir);  // the default player's answer, number 3
  {
    ProgressRecord record(dir);
    ASSERT_TRUE(record.ClearRecord(second));
  }
  ASSERT_EQ(record_test::Answers(file).size(), 1u);
  const LogLevel level = Log::MinimumLevel();
  Log::SetMinimumLevel(LogLevel::Info);
  Log::ClearCaptured();
  { ProgressRecord reopened(dir); }
  EXPECT_NE(Log::Captured().find("(3 recorded before)"), std::string::npos) << Log::Captured();
  Log::SetMinimumLevel(level);
}

}  // namespace
