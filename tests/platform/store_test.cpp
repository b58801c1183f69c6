// Checks that the store keeps every good value through bad files, failed writes and killed processes.
#include "platform/store.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Entries = std::vector<std::pair<std::string, int>>;

constexpr const char* HEADER = "# Zibbit settings and scores\n";

class StoreFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zibbit-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    path = folder + "/settings.txt";
    Log::ClearCaptured();
  }

  void TearDown() override {
    chmod(folder.c_str(), 0700);  // a read-only case may have locked it
    fs::remove_all(folder);
  }

  void WriteFile(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }

  std::string ReadFile() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::vector<std::string> FolderListing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }

  static int StoreWarnings() {
    const std::string& log = Log::Captured();
    const std::string marker = "[warning] store:";
    int count = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) ++count;
    return count;
  }

  std::string folder;
  std::string path;
};

TEST_F(StoreFileTest, ValuesRoundTripThroughTheFileExactly) {
  Store store(path);
  store.SetInt("Difficulty", 8);
  store.SetInt("HighScoreClassic", INT_MAX);
  store.SetInt("LastScoreClassic", INT_MIN);
  store.SetInt("Negative", -7);
  ASSERT_TRUE(store.Flush());

  EXPECT_EQ(ReadFile(), HEADER +
                            "Difficulty=8\nHighScoreClassic=2147483647\nLastScoreClassic=-2147483648\n"s +
                            "Negative=-7\n");
  Store reloaded(path);
  EXPECT_EQ(reloaded.Entries(), store.Entries());
  EXPECT_EQ(reloaded.GetInt("LastScoreClassic"), INT_MIN);
  EXPECT_EQ(reloaded.GetInt("Missing", 42), 42);
  EXPECT_FALSE(reloaded.HasKey("Missing"));
  EXPECT_EQ(StoreWarnings(), 0) << Log::Captured();
}

TEST_F(StoreFileTest, UnknownKeysSurviveAWriteAndFileOrderIsKept) {
  WriteFile("Future=9\nDifficulty=3\nZeta=-1\n");
  Store store(path);
  store.SetInt("Difficulty", 4);
  store.SetInt("Added", 1);
  ASSERT_TRUE(store.Flush());

  EXPECT_EQ(ReadFile(), HEADER + "Future=9\nDifficulty=4\nZeta=-1\nAdded=1\n"s);
  EXPECT_EQ(store.Entries(), (Entries{{"Future", 9}, {"Difficulty", 4}, {"Zeta", -1}, {"Added", 1}}));
}

TEST_F(StoreFileTest, MissingFileIsAFreshInstallAndLoadingWritesNothing) {
  Store store(path);
  store.FlushIfChanged();

  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(store.Path(), path);
  EXPECT_TRUE(FolderListing().empty());
  EXPECT_EQ(StoreWarnings(), 0) << Log::Captured();

  store.SetInt("Difficulty", 8);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), HEADER + "Difficulty=8\n"s);
}

TEST_F(StoreFileTest, UnreadableFileStartsEmptyAndIsNotWrittenOnLoad) {
  fs::create_directory(path);  // opens, but reading it fails
  Store store(path);
  store.FlushIfChanged();

  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(StoreWarnings(), 1) << Log::Captured();
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(path));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_THAT(FolderListing(), testing::ElementsAre("settings.txt"));
}

TEST_F(StoreFileTest, OversizedFileKeepsItsGoodStartWithoutReadingItAll) {
  WriteFile("A=1\nB=" + std::string(3 * 1024 * 1024, '7') + "\n");
  Store store(path);

  EXPECT_EQ(store.Entries(), (Entries{{"A", 1}}));
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + " line 2:"));
}

TEST_F(StoreFileTest, FlushIfChangedWritesOnlyAfterARealChange) {
  WriteFile("A=1\n");
  Store store(path);
  const std::string foreign = "written by someone else\n";
  WriteFile(foreign);

  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), foreign) << "loading alone must not write";

  store.SetInt("A", 1);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), foreign) << "setting the same value is not a change";

  store.SetInt("A", 2);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), HEADER + "A=2\n"s);

  WriteFile(foreign);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), foreign) << "a good write clears the change";
}

TEST_F(StoreFileTest, AtomicWriteReplacesAStaleTemporaryAndLeavesNoneBehind) {
  std::ofstream(path + ".tmp") << std::string(500, 'x');  // longer than the new content, from a crash
  Store store(path);
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Flush());

  EXPECT_THAT(FolderListing(), testing::ElementsAre("settings.txt"));
  EXPECT_EQ(ReadFile(), HEADER + "A=1\n"s);
}

TEST_F(StoreFileTest, InvalidKeysAreRefusedSoTheFileStaysParseable) {
  Store store(path);
  for (const std::string& key : {""s, "two words"s, "a=b"s, "line\nbreak"s, "#comment"s, "tab\there"s}) {
    store.SetInt(key, 1);
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  store.SetInt("Good", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(), HEADER + "Good=2\n"s);
}

TEST(InMemoryStore, KeepsValuesWithoutTouchingAnyFile) {
  Store store;
  store.SetInt("A", 5);
  store.FlushIfChanged();

  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.Path().empty());
  EXPECT_EQ(store.GetInt("A"), 5);
  EXPECT_EQ(store.GetInt("B", -1), -1);
}

// ---- Recovery from damaged files ----

struct RecoveryCase {
  const char* name;
  std::string content;
  Entries expected;
  std::vector<int> badLines;
};

void PrintTo(const RecoveryCase& recovery, std::ostream* out) { *out << recovery.name; }

class StoreRecoveryTest : public StoreFileTest, public testing::WithParamInterface<RecoveryCase> {};

TEST_P(StoreRecoveryTest, KeepsEveryGoodKeyAndLogsEachBadLineOnce) {
  const RecoveryCase& recovery = GetParam();
  WriteFile(recovery.content);
  Store store(path);

  EXPECT_EQ(store.Entries(), recovery.expected);
  EXPECT_EQ(StoreWarnings(), static_cast<int>(recovery.badLines.size())) << Log::Captured();
  for (int line : recovery.badLines) {
    EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + " line " + std::to_string(line) + ":"));
  }
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), recovery.content) << "a damaged file is only replaced once a value changes";
}

const RecoveryCase RECOVERY_CASES[] = {
    {"EmptyFile", "", {}, {}},
    {"LineWithoutEquals", "A=1\nhello\nB=2\n", {{"A", 1}, {"B", 2}}, {2}},
    {"EmptyKey", "=5\n  = 6\nB=2\n", {{"B", 2}}, {1, 2}},
    {"KeyWithSpace", "My Key=3\nB=2\n", {{"B", 2}}, {1}},
    {"KeyWithControlCharacters", "A\x01=3\nB\x7f=4\nC\tD=5\nE=6\n", {{"E", 6}}, {1, 2, 3}},
    {"ValuesNotWhole32BitIntegers",
     "A=12abc\nB=99999999999\nC=\nD=1.5\nE=2147483647\nF=-2147483648\nG=2147483648\nH=- 3\nI=1=2\n",
     {{"E", INT_MAX}, {"F", INT_MIN}},
     {1, 2, 3, 4, 7, 8, 9}},
    {"DuplicateKeepsTheFirst", "A=1\nB=2\nA=3\n", {{"A", 1}, {"B", 2}}, {3}},
    {"TruncatedLastLineThatParses", "A=1\nB=2", {{"A", 1}, {"B", 2}}, {}},
    {"TruncatedLastLineThatDoesNot", "A=1\nB=", {{"A", 1}}, {2}},
    {"NulBytes", "A=1\nB\0=2\nC=3\0\n\0\nD=4\n"s, {{"A", 1}, {"D", 4}}, {2, 3, 4}},
    {"GarbageBinary", "\x89PNG\r\n\x1a\n\xff\xfe=\x01\x02\nA=5\n", {{"A", 5}}, {1, 2, 3}},
    {"SpacesTrimmedAndWindowsLineEnds", "  A =  7  \r\n\tB\t=\t-3\t\n", {{"A", 7}, {"B", -3}}, {}},
    {"CommentsAndBlankLines", "# Zibbit settings and scores\n\n   # A=9\nA=1\n \n#B=2", {{"A", 1}}, {}},
};

INSTANTIATE_TEST_SUITE_P(DamagedFiles, StoreRecoveryTest, testing::ValuesIn(RECOVERY_CASES),
                         [](const testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

// ---- Failed writes ----

struct WriteFailureCase {
  const char* name;
  // Breaks saving inside the folder and returns the path to save to.
  std::function<std::string(const std::string& folder)> breakSaving;
  std::function<void(const std::string& folder)> repair;
  bool rootCanWriteAnyway;
};

void PrintTo(const WriteFailureCase& failure, std::ostream* out) { *out << failure.name; }

class StoreWriteFailureTest : public StoreFileTest, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(StoreWriteFailureTest, FailsKeepsValuesWarnsOnceAndRetriesNextFrame) {
  const WriteFailureCase& failure = GetParam();
  if (failure.rootCanWriteAnyway && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  std::string target = failure.breakSaving(folder);
  Store store(target);
  Log::ClearCaptured();  // a folder in the file's place is also unreadable; only the save matters here
  store.SetInt("HighScoreClassic", 120);

  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetInt("HighScoreClassic"), 120);
  EXPECT_FALSE(fs::is_regular_file(target + ".tmp")) << "a failed save cleans up after itself";
  for (int frame = 0; frame < 3; ++frame) store.FlushIfChanged();
  EXPECT_EQ(StoreWarnings(), 1) << Log::Captured();
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(target));

  failure.repair(folder);
  store.FlushIfChanged();
  EXPECT_EQ(Store(target).GetInt("HighScoreClassic"), 120);
  EXPECT_FALSE(fs::exists(target + ".tmp"));
}

const WriteFailureCase WRITE_FAILURE_CASES[] = {
    {"FolderDoesNotExist", [](const std::string& folder) { return folder + "/absent/settings.txt"; },
     [](const std::string& folder) { fs::create_directory(folder + "/absent"); }, false},
    {"TemporaryPathIsAFolder",
     [](const std::string& folder) {
       fs::create_directories(folder + "/settings.txt.tmp/inside");
       return folder + "/settings.txt";
     },
     [](const std::string& folder) { fs::remove_all(folder + "/settings.txt.tmp"); }, false},
    {"TargetIsAFolder",
     [](const std::string& folder) {
       fs::create_directories(folder + "/settings.txt/inside");
       return folder + "/settings.txt";
     },
     [](const std::string& folder) { fs::remove_all(folder + "/settings.txt"); }, false},
    {"ReadOnlyFolder",
     [](const std::string& folder) {
       chmod(folder.c_str(), 0500);
       return folder + "/settings.txt";
     },
     [](const std::string& folder) { chmod(folder.c_str(), 0700); }, true},
};

INSTANTIATE_TEST_SUITE_P(BrokenSaves, StoreWriteFailureTest, testing::ValuesIn(WRITE_FAILURE_CASES),
                         [](const testing::TestParamInfo<WriteFailureCase>& info) {
                           return info.param.name;
                         });

// ---- Killed while saving ----

constexpr int CRASH_KEYS = 2000;  // a file of ~30 KB, so a non-atomic save has a wide window to be caught in

[[noreturn]] void SaveGenerationsForever(const std::string& path) {
  Store store(path);
  for (int generation = 1;; ++generation) {
    for (int key = 0; key < CRASH_KEYS; ++key) store.SetInt("Key" + std::to_string(key), generation);
    store.Flush();
  }
}

TEST_F(StoreFileTest, KillDuringSavesLeavesTheOldOrTheNewWholeFile) {
  Store first(path);
  for (int key = 0; key < CRASH_KEYS; ++key) first.SetInt("Key" + std::to_string(key), 0);
  ASSERT_TRUE(first.Flush());

  int newestGeneration = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveGenerationsForever(path);
    }
    usleep(static_cast<useconds_t>(1000 + round * 397));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    Log::ClearCaptured();
    Store loaded(path);
    Entries entries = loaded.Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(CRASH_KEYS)) << "round " << round;
    ASSERT_EQ(StoreWarnings(), 0) << "round " << round << ": " << Log::Captured();
    int generation = entries.front().second;
    for (const auto& [key, value] : entries) ASSERT_EQ(value, generation) << key << ", round " << round;
    newestGeneration = std::max(newestGeneration, generation);
  }
  EXPECT_GT(newestGeneration, 0) << "the saving process never got a save through";
}

}  // namespace
