// Checks that the store keeps every good value through bad files, failed writes and killed processes.
#include "platform/store.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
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
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Entries = std::vector<std::pair<std::string, int>>;

// Runs Store on real files in a temporary folder and compares the bytes on disk, the values in
// memory and the captured log. A store reads its file when constructed, so tests put the file
// there first; SetInt changes memory, Flush saves and tells whether that worked, and
// FlushIfChanged saves if a change is pending. A save also reads the file again and merges what
// others wrote. Damaged, unreadable, hand-edited and unwritable files come from case tables, and
// the last tests fork processes that save, are killed or compete while the test process reads.
constexpr const char* HEADER = "# Zibbit settings and scores\n";

class StoreFileTest : public testing::Test {
 protected:
  void SetUp() override {
    path = folder + "/settings.txt";
    // StoreWarnings counts over the whole captured log, so warnings of an earlier test would be
    // counted too.
    Log::ClearCaptured();
  }

  // Binary mode and a std::string let NUL bytes and Windows line ends through unchanged. The
  // temporary stream closes at the end of the statement, so the text is on disk before a store
  // reads it.
  void WriteFile(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }

  std::string ReadFile() const { return ReadFileAt(path); }
  static std::string ReadFileAt(const std::string& file) {
    // A file that cannot be opened reads as an empty string, so an empty result does not prove
    // that the file exists.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The order of a directory listing is unspecified, so callers compare it without order.
  std::vector<std::string> FolderListing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }

  static int StoreWarnings() {
    const std::string& log = Log::Captured();
    // The store's own prefix, so warnings from other parts of the game do not count.
    const std::string marker = "[warning] store:";
    int count = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) ++count;
    return count;
  }

  const TempFolder temp{"store"};
  // Must stay below temp: members are initialised in the order of declaration, and this one reads
  // temp.
  const std::string folder = temp.Path();
  std::string path;
};

TEST_F(StoreFileTest, ValuesRoundTripThroughTheFileExactly) {
  Store store(path);
  store.SetInt("Difficulty", 8);
  store.SetInt("HighScoreClassic", INT_MAX);
  store.SetInt("LastScoreClassic", INT_MIN);
  store.SetInt("Negative", -7);
  ASSERT_TRUE(store.Flush());

  // Entries are written in the order they were first set. The s suffix makes a std::string,
  // without which two character pointers could not be added.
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

  // The header is added although the old file had none, a changed key keeps its place, and a new
  // key goes to the end.
  EXPECT_EQ(ReadFile(), HEADER + "Future=9\nDifficulty=4\nZeta=-1\nAdded=1\n"s);
  EXPECT_EQ(store.Entries(), (Entries{{"Future", 9}, {"Difficulty", 4}, {"Zeta", -1}, {"Added", 1}}));
}

TEST_F(StoreFileTest, MissingFileIsAFreshInstallAndLoadingWritesNothing) {
  Store store(path);
  store.FlushIfChanged();

  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(store.Path(), path);
  // Not even the lock file is there: neither loading nor a flush without changes touches the
  // folder.
  EXPECT_TRUE(FolderListing().empty());
  EXPECT_EQ(StoreWarnings(), 0) << Log::Captured();

  store.SetInt("Difficulty", 8);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), HEADER + "Difficulty=8\n"s);
}

TEST_F(StoreFileTest, OversizedFileKeepsItsGoodStartWithoutReadingItAll) {
  WriteFile("A=1\nB=" + std::string(3 * 1024 * 1024, '7') + "\n");
  Store store(path);

  // The endless number is refused as a whole rather than cut down to a value that fits.
  EXPECT_EQ(store.Entries(), (Entries{{"A", 1}}));
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + " line 2:"));
}

// A file of garbage names its first bad lines and counts the rest in one line, so it cannot flood the log.
TEST_F(StoreFileTest, AFileOfManyBadLinesNamesTheFirstAndCountsTheRest) {
  std::string content = "HighScoreClassic=4321\n";
  for (int line = 0; line < 500; ++line) content += "garbage " + std::to_string(line) + "\n";
  WriteFile(content);
  Store store(path);
  EXPECT_EQ(store.GetInt("HighScoreClassic"), 4321);
  EXPECT_EQ(StoreWarnings(), 21) << Log::Captured();
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + " line 21:"));
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + ": 480 more lines skipped the same way"));
}

TEST_F(StoreFileTest, FlushIfChangedWritesOnlyAfterARealChange) {
  WriteFile("A=1\n");
  Store store(path);
  // Serves as a tripwire: while this text is still in the file, nothing has been saved over it.
  const std::string foreign = "written by someone else\n";
  WriteFile(foreign);

  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), foreign) << "loading alone must not write";

  store.SetInt("A", 1);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), foreign) << "setting the same value is not a change";

  store.SetInt("A", 2);
  store.FlushIfChanged();
  // The foreign line does not parse, so the merge has nothing to take from it and just the store's
  // own key is written.
  EXPECT_EQ(ReadFile(), HEADER + "A=2\n"s);

  WriteFile(foreign);
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), foreign) << "a good write clears the change";
}

TEST_F(StoreFileTest, AtomicWriteReplacesStaleTemporariesAndLeavesNoneBehind) {
  // Longer than the new content, left by crashed saves: this process's own name, another's, an older name.
  for (const std::string& stale :
       {path + ".tmp-" + std::to_string(getpid()), path + ".tmp-99999", path + ".tmp"})
    std::ofstream(stale) << std::string(500, 'x');
  // The leftovers are longer than the new file, so a save that reused one without emptying it
  // would leave x's behind the last line.
  Store store(path);
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Flush());

  // The lock file is meant to stay; the three leftovers and the save's own temporary must be gone.
  EXPECT_THAT(FolderListing(), testing::UnorderedElementsAre("settings.txt", "settings.txt.lock"));
  EXPECT_EQ(ReadFile(), HEADER + "A=1\n"s);
}

TEST_F(StoreFileTest, InvalidKeysAreRefusedSoTheFileStaysParseable) {
  Store store(path);
  // Each of these would break the file when read back: "#comment=1" would be a comment, and
  // "a=b=1" would be the key a with a value that is no number.
  for (const std::string& key : {""s, "two words"s, "a=b"s, "line\nbreak"s, "#comment"s, "tab\there"s}) {
    store.SetInt(key, 1);
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  // A refused key leaves the store usable, and the next save holds the good key alone.
  store.SetInt("Good", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(), HEADER + "Good=2\n"s);
}

TEST(InMemoryStore, KeepsValuesWithoutTouchingAnyFile) {
  Store store;
  store.SetInt("A", 5);
  store.FlushIfChanged();

  // With no path there is nothing to fail, so a flush counts as a success.
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.Path().empty());
  EXPECT_EQ(store.GetInt("A"), 5);
  EXPECT_EQ(store.GetInt("B", -1), -1);
}

// ---- Recovery from damaged files ----

struct RecoveryCase {
  // Becomes part of the test's name, so it must be unique in its table and hold letters, digits or
  // underscores alone.
  const char* name;
  // A std::string rather than a character pointer, so that the content can hold NUL bytes.
  std::string content;
  Entries expected;
  // Line numbers from 1, counting blank lines and comments. A case needs at most 20 of them, since
  // further bad lines share one warning.
  std::vector<int> badLines;
};

// Lets a failing case print its name instead of its raw bytes.
void PrintTo(const RecoveryCase& recovery, std::ostream* out) { *out << recovery.name; }

class StoreRecoveryTest : public StoreFileTest, public testing::WithParamInterface<RecoveryCase> {};

TEST_P(StoreRecoveryTest, KeepsEveryGoodKeyAndLogsEachBadLineOnce) {
  const RecoveryCase& recovery = GetParam();
  WriteFile(recovery.content);
  Store store(path);

  EXPECT_EQ(store.Entries(), recovery.expected);
  // The count catches a line reported twice or a good line reported, and the loop below checks
  // that the right lines are named.
  EXPECT_EQ(StoreWarnings(), static_cast<int>(recovery.badLines.size())) << Log::Captured();
  for (int line : recovery.badLines) {
    EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + " line " + std::to_string(line) + ":"));
  }
  store.FlushIfChanged();
  EXPECT_EQ(ReadFile(), recovery.content) << "a damaged file is only replaced once a value changes";
}

// Stands above the instantiation on purpose: both are initialised at start-up in file order, and
// the table is copied then. Contents with NUL bytes need the s suffix, or they would end at the
// first NUL. Among the integers, 2147483647 and -2147483648 are the last that fit, and 2147483648
// is refused rather than wrapped or clamped.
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

// ---- Files that exist but cannot be read ----

struct UnreadableCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // puts something at path that exists but cannot be read
  // True where permission bits alone block the reading, which root ignores. A folder or a looping
  // link stops root as well.
  bool rootCanReadAnyway;
};

void PrintTo(const UnreadableCase& unreadable, std::ostream* out) { *out << unreadable.name; }

class StoreUnreadableTest : public StoreFileTest, public testing::WithParamInterface<UnreadableCase> {
 protected:
  // Whatever a save could replace or change at path.
  std::string Snapshot() const {
    // lstat looks at the link itself. With stat a looping link would fail, and the snapshot could
    // not tell it from a missing file.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "nothing";
    // The inode number changes when another file is renamed into place; the mode, size and time
    // show a change made to the same file.
    return std::to_string(info.st_ino) + " mode " + std::to_string(info.st_mode) + " size " +
           std::to_string(info.st_size) + " changed " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
  }
};

TEST_P(StoreUnreadableTest, IsNeverWrittenOverAndTheStoreSaysItCannotSave) {
  const UnreadableCase& unreadable = GetParam();
  if (unreadable.rootCanReadAnyway && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  unreadable.make(path);
  // Taken before the store is constructed, so that a change made while loading is caught too.
  const std::string before = Snapshot();
  Store store(path);

  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(store.CanSave()) << "known before the first save";
  EXPECT_THAT(Log::Captured(), testing::HasSubstr("cannot read " + path));
  store.SetInt("HighScoreClassic", 50);
  EXPECT_FALSE(store.Flush());
  // The change is still pending, so each of these calls is a new chance to overwrite the file by
  // mistake.
  for (int frame = 0; frame < 3; ++frame) store.FlushIfChanged();

  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(Snapshot(), before);
  // Trying to save creates the lock file, but no temporary and no backup may remain.
  EXPECT_THAT(FolderListing(), testing::UnorderedElementsAre("settings.txt", "settings.txt.lock"));
  EXPECT_EQ(store.GetInt("HighScoreClassic"), 50) << "the game plays on with its values in memory";
}

const UnreadableCase UNREADABLE_CASES[] = {
    {"NoReadPermission",
     [](const std::string& path) {
       std::ofstream(path) << HEADER << "HighScoreClassic=4321\n";
       // Write permission without read permission: a store that simply opened the file for writing
       // would succeed and lose the 4321.
       chmod(path.c_str(), 0200);
     },
     true},
    {"PathIsAFolder", [](const std::string& path) { fs::create_directories(path + "/inside"); }, false},
    {"SymlinkLoop", [](const std::string& path) { fs::create_symlink(fs::path(path).filename(), path); },
     false},
};

INSTANTIATE_TEST_SUITE_P(Unreadable, StoreUnreadableTest, testing::ValuesIn(UNREADABLE_CASES),
                         [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(StoreFileTest, OnceAnUnreadableFileCanBeReadAgainTheNextSaveKeepsItsValues) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  WriteFile(HEADER + "HighScoreClassic=4321\nDifficulty=3\n"s);
  chmod(path.c_str(), 0200);
  Store store(path);
  // The mark matters when the save merges: the higher of 10 in memory and 4321 in the file is to
  // win.
  store.KeepHighest("HighScoreClassic");
  store.SetInt("HighScoreClassic", 10);  // a fresh start's defaults and a short run
  store.SetInt("Difficulty", 8);
  store.SetInt("LastScoreClassic", 10);
  EXPECT_FALSE(store.Flush());

  chmod(path.c_str(), 0600);
  ASSERT_TRUE(store.Flush());
  EXPECT_TRUE(store.CanSave());
  // The store had never read Difficulty, so its 8 counts as a default and yields to the 3 in the
  // file. LastScoreClassic is not in the file and is added.
  EXPECT_EQ(ReadFile(), HEADER + "HighScoreClassic=4321\nDifficulty=3\nLastScoreClassic=10\n"s);
}

// ---- Hand edits ----

struct HandEditCase {
  const char* name;
  std::string content;
  std::optional<int> highScore;  // what the game reads, or nothing where it refuses the line
};

void PrintTo(const HandEditCase& edit, std::ostream* out) { *out << edit.name; }

class StoreHandEditTest : public StoreFileTest, public testing::WithParamInterface<HandEditCase> {};

TEST_P(StoreHandEditTest, IsReadAsMeantAndTheFileIsKeptAsItWasBeforeTheSaveThatRewritesIt) {
  const HandEditCase& edit = GetParam();
  WriteFile(edit.content);
  Store store(path);
  // HasKey is asked first because GetInt alone could not tell a refused line from a stored value
  // equal to its default.
  EXPECT_EQ(store.HasKey("HighScoreClassic") ? std::optional(store.GetInt("HighScoreClassic")) : std::nullopt,
            edit.highScore);
  EXPECT_EQ(store.GetInt("Difficulty"), 3) << "the next line is read either way";

  store.SetInt("Difficulty", 4);
  ASSERT_TRUE(store.Flush());
  // The copy is made even where each line was understood, because rewriting the file drops
  // comments, blanks and line ends of the player's own.
  EXPECT_EQ(ReadFileAt(path + ".bak"), edit.content) << "kept byte for byte";
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(path + ".bak"));
  Store reloaded(path);
  // A refused line is not carried into the new file, so it survives in the backup alone and the
  // reloaded store falls back to -1.
  EXPECT_EQ(reloaded.GetInt("HighScoreClassic", -1), edit.highScore.value_or(-1));
  EXPECT_EQ(reloaded.GetInt("Difficulty"), 4);
}

// The number and the line after it are the same in each case, so just the form of the edit
// decides. A comment after a number needs a blank before it: "4321 # best" is read, "4321#best" is
// refused.
const HandEditCase HAND_EDIT_CASES[] = {
    {"ByteOrderMark", "\xEF\xBB\xBFHighScoreClassic=4321\nDifficulty=3\n", 4321},
    {"LeadingPlus", "HighScoreClassic=+4321\nDifficulty=3\n", 4321},
    {"CommentAfterTheNumber", "HighScoreClassic=4321 # best\nDifficulty=3\n", 4321},
    {"SpacesAround", "  HighScoreClassic =\t4321  \nDifficulty=3\n", 4321},
    {"WindowsLineEnds", "HighScoreClassic=4321\r\nDifficulty=3\r\n", 4321},
    {"OwnCommentLine", "# my best run!\nHighScoreClassic=4321\nDifficulty=3\n", 4321},
    {"KeyTwice", "HighScoreClassic=4321\nHighScoreClassic=9999\nDifficulty=3\n", 4321},
    {"NulAfterTheNumber", "HighScoreClassic=4321\0\nDifficulty=3\n"s, std::nullopt},
    {"PlusBeforeAMinus", "HighScoreClassic=+-4321\nDifficulty=3\n", std::nullopt},
    {"CommentWithoutABlank", "HighScoreClassic=4321#best\nDifficulty=3\n", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(HandEdits, StoreHandEditTest, testing::ValuesIn(HAND_EDIT_CASES),
                         [](const testing::TestParamInfo<HandEditCase>& info) { return info.param.name; });

TEST_F(StoreFileTest, OnlyTheNewestDamagedFileIsKeptAndTheGamesOwnSavesNeedNoCopy) {
  Store store(path);
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Flush());
  // This save replaces a file that the store wrote itself, the case in which no backup is due.
  store.SetInt("A", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(fs::exists(path + ".bak")) << "a file in the game's own form loses nothing";

  for (const std::string& edit : {"A=+5\n"s, "A=6 # six\n"s}) {
    WriteFile(edit);
    // The texts are 5 and 10 bytes long, so B gets a new value in each round and there is a change
    // to save.
    store.SetInt("B", static_cast<int>(edit.size()));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadFileAt(path + ".bak"), edit);
  }
  store.SetInt("B", 0);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadFileAt(path + ".bak"), "A=6 # six\n") << "a later save of the game's own file keeps the copy";
  // The 6 comes from the edited file: this store had not changed A since its last save, so the
  // value on disk wins over the one in memory.
  EXPECT_EQ(ReadFile(), HEADER + "A=6\nB=0\n"s);
}

TEST_F(StoreFileTest, AValueTheGameReplacesIsKeptInTheBackup) {
  const std::string edited = HEADER + "Difficulty=99\n"s;  // the game's own form, but not a value it can use
  WriteFile(edited);
  Store store(path);
  // Unlike a plain SetInt, this tells the store that the old value is being thrown away, so a
  // backup is made although the file has the game's own form.
  store.ReplaceUnusable("Difficulty", 8);
  ASSERT_TRUE(store.Flush());

  EXPECT_EQ(ReadFileAt(path + ".bak"), edited);
  EXPECT_EQ(ReadFile(), HEADER + "Difficulty=8\n"s);
}

// ---- Failed writes ----

struct WriteFailureCase {
  const char* name;
  // Breaks saving inside the folder and returns the path to save to.
  std::function<std::string(const std::string& folder)> breakSaving;
  // Undoes what breakSaving did, so that the next try at the same path can work.
  std::function<void(const std::string& folder)> repair;
  // True where permission bits alone block the save; the test is skipped for root then.
  bool rootCanWriteAnyway;
};

void PrintTo(const WriteFailureCase& failure, std::ostream* out) { *out << failure.name; }

class StoreWriteFailureTest : public StoreFileTest, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(StoreWriteFailureTest, FailsKeepsValuesWarnsOnceAndRetriesNextFrame) {
  const WriteFailureCase& failure = GetParam();
  if (failure.rootCanWriteAnyway && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  // The folder is broken before the store exists, so the store meets the trouble from its first
  // look at the path.
  std::string target = failure.breakSaving(folder);
  Store store(target);
  Log::ClearCaptured();  // a folder in the file's place is also unreadable; only the save matters here
  store.SetInt("HighScoreClassic", 120);

  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetInt("HighScoreClassic"), 120);
  // Asks for a regular file because one case puts a folder under this very name, and that one is
  // not the store's to remove.
  EXPECT_FALSE(fs::is_regular_file(target + ".tmp-" + std::to_string(getpid()))) << "a failed save cleans up";
  EXPECT_FALSE(store.CanSave());
  for (int frame = 0; frame < 3; ++frame) store.FlushIfChanged();
  // Four tries have failed by now, one Flush and three frames, yet the log holds a single warning.
  EXPECT_EQ(StoreWarnings(), 1) << Log::Captured();
  EXPECT_THAT(Log::Captured(), testing::HasSubstr(target));

  failure.repair(folder);
  // Nothing is set again here: a failed save must leave the change pending, or this call would
  // write nothing.
  store.FlushIfChanged();
  EXPECT_TRUE(store.CanSave());
  // A new store reads from disk, so this checks the saved file and not the memory of the first
  // store.
  EXPECT_EQ(Store(target).GetInt("HighScoreClassic"), 120);
  EXPECT_FALSE(fs::exists(target + ".tmp-" + std::to_string(getpid())));
}

const WriteFailureCase WRITE_FAILURE_CASES[] = {
    {"FolderDoesNotExist", [](const std::string& folder) { return folder + "/absent/settings.txt"; },
     [](const std::string& folder) { fs::create_directory(folder + "/absent"); }, false},
    {"TemporaryPathIsAFolder",
     [](const std::string& folder) {
       // The name must match the temporary that this process uses, hence the process id. The
       // folder inside keeps it from being empty, so it cannot be removed or replaced like a plain
       // file.
       fs::create_directories(folder + "/settings.txt.tmp-" + std::to_string(getpid()) + "/inside");
       return folder + "/settings.txt";
     },
     [](const std::string& folder) {
       fs::remove_all(folder + "/settings.txt.tmp-" + std::to_string(getpid()));
     },
     false},
    {"TargetIsAFolder",
     [](const std::string& folder) {
       // A file cannot be renamed over a folder, so here the last step of a save fails even if the
       // temporary was written well.
       fs::create_directories(folder + "/settings.txt/inside");
       return folder + "/settings.txt";
     },
     [](const std::string& folder) { fs::remove_all(folder + "/settings.txt"); }, false},
    {"ReadOnlyFolder",
     [](const std::string& folder) {
       // Without write permission on the folder no new file can be created in it, so neither a
       // temporary nor a lock file can appear.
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

// Gives all keys the same number before each save, so a whole file holds a single value and a mix
// of two saves is easy to spot. It does not return; the parent ends it with SIGKILL.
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
  // Generation 0 is complete before the first child starts, so even a child killed before its
  // first save leaves a whole file to find.
  ASSERT_TRUE(first.Flush());

  int newestGeneration = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Does not return, so the child cannot run on into the parent's part of the loop.
      SaveGenerationsForever(path);
    }
    // From 1 ms in the first round to about 12.5 ms in the last, so that the kills land at
    // different points of loading, setting and saving.
    usleep(static_cast<useconds_t>(1000 + round * 397));
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that nothing writes while the file is checked.
    waitpid(child, nullptr, 0);

    Log::ClearCaptured();
    Store loaded(path);
    Entries entries = loaded.Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(CRASH_KEYS)) << "round " << round;
    ASSERT_EQ(StoreWarnings(), 0) << "round " << round << ": " << Log::Captured();
    int generation = entries.front().second;
    // Two different numbers in one file would mean that parts of two saves were mixed.
    for (const auto& [key, value] : entries) ASSERT_EQ(value, generation) << key << ", round " << round;
    // Each child counts from 1 again, so the highest number over all rounds is kept. If it stayed
    // 0, the test would have proved nothing about saves cut short.
    newestGeneration = std::max(newestGeneration, generation);
  }
  EXPECT_GT(newestGeneration, 0) << "the saving process never got a save through";
}

// ---- Two copies of the game on one folder ----

TEST_F(StoreFileTest, TwoCopiesKeepEachOthersChangesAndTheHigherHighScore) {
  WriteFile(HEADER + "HighScore=100\nLastScore=40\nLanguage=0\nDifficulty=8\n"s);
  Store first(path);
  Store second(path);
  // The mark belongs to the store object and not to the file, so each copy has to set it.
  for (Store* copy : {&first, &second}) copy->KeepHighest("HighScore");

  second.SetInt("HighScore", 500);  // a run beats the record
  second.SetInt("LastScore", 500);
  second.SetInt("Difficulty", 12);
  ASSERT_TRUE(second.Flush());
  first.SetInt("HighScore", 300);  // a run that beat the record this copy knew of, and ended last
  first.SetInt("LastScore", 300);
  first.SetInt("Language", 3);
  // Four rules meet here: the marked HighScore takes the larger of 300 and 500, LastScore and
  // Language take what this copy changed, and Difficulty, which it left alone, takes the other
  // copy's 12.
  ASSERT_TRUE(first.Flush());
  const std::string merged = HEADER + "HighScore=500\nLastScore=300\nLanguage=3\nDifficulty=12\n"s;
  EXPECT_EQ(ReadFile(), merged);
  EXPECT_EQ(first.GetInt("HighScore"), 500) << "a save also brings in what the other copy saved";

  // This copy still has Language 0 in memory. As it did not change that key, it must take the 3
  // from the file and not write its old value back.
  ASSERT_TRUE(second.Flush());  // now idle: its window loses focus
  EXPECT_EQ(ReadFile(), merged);
  EXPECT_EQ(second.GetInt("Language"), 3);
}

// Each copy says once that the other one saves the same file, naming it; saves with no change between say nothing.
TEST_F(StoreFileTest, EachCopySaysOnceThatAnotherCopySavesTheSameFile) {
  WriteFile(HEADER + "HighScore=100\n"s);
  Store first(path);
  Store second(path);
  const std::string told = path + " was saved by another copy of the game";
  const auto timesTold = [&] {
    int count = 0;
    for (size_t at = Log::Captured().find(told); at != std::string::npos; at = Log::Captured().find(told, at + 1))
      ++count;
    return count;
  };
  first.SetInt("HighScore", 200);
  ASSERT_TRUE(first.Flush());
  ASSERT_TRUE(first.Flush());
  // A copy must recognise its own saves, or the second flush would report the first.
  EXPECT_EQ(timesTold(), 0) << Log::Captured();
  second.SetInt("Language", 3);
  ASSERT_TRUE(second.Flush());
  EXPECT_EQ(timesTold(), 1) << Log::Captured();
  // The message names the key that the other copy had changed, here HighScore from 100 to 200.
  EXPECT_THAT(Log::Captured(), testing::HasSubstr("(HighScore first)"));
  first.SetInt("HighScore", 300);
  ASSERT_TRUE(first.Flush());
  second.SetInt("Language", 4);
  ASSERT_TRUE(second.Flush());
  // The last two flushes each meet a save by the other copy. The first store tells it for the
  // first time, while the second has told it already and stays quiet.
  EXPECT_EQ(timesTold(), 2) << "once by each copy:\n" << Log::Captured();
}

TEST_F(StoreFileTest, AFirstRunDefaultYieldsToAValueAnotherCopySavedFirst) {
  Store first(path);  // a fresh install opened twice
  Store second(path);
  first.SetInt("Language", 0);
  second.SetInt("Language", 0);
  first.SetInt("Language", 3);  // the child picks a language in one window
  ASSERT_TRUE(first.Flush());
  // The second store never loaded Language, so its 0 counts as a default and gives way to the 3 on
  // disk. A key that was loaded and then changed would win instead.
  ASSERT_TRUE(second.Flush());
  EXPECT_EQ(ReadFile(), HEADER + "Language=3\n"s);
}

constexpr int COPY_FILLER_KEYS = 2000;  // ~30 KB, so a save that another can see half done has a wide window
constexpr int COPY_SAVES = 500;  // enough that a temporary file shared by both copies is caught half written

// One copy of the game as a process: before each of its saves, `play` changes what this copy changes.
[[noreturn]] void RunCopy(const std::string& path, void (*play)(Store&, int save)) {
  // Opened after the fork, so each process has a store of its own and the two meet in the file
  // alone.
  Store store(path);
  store.KeepHighest("HighScore");
  for (int save = 1; save <= COPY_SAVES; ++save) {
    play(store, save);
    store.Flush();
  }
  // Ends the child without the exit handlers and buffered output it inherited from the test
  // process. The parent takes status 0 as a good end.
  _exit(0);
}

// Kills and reaps whatever copies are still running when a check fails halfway.
struct Copies {
  // A failed assertion leaves the test early, and children still running would go on writing into
  // its folder. The kill comes before the wait, which would otherwise last until they finish by
  // themselves.
  ~Copies() {
    for (pid_t pid : running) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Reaps the copies that have ended; false when one ended badly.
  bool Reap() {
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      // With WNOHANG the call returns 0 at once for a child that still runs, so the caller can
      // keep reading the file in the meantime.
      if (waitpid(*it, &status, WNOHANG) != *it) {
        ++it;
        continue;
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
      // A reaped id must leave the list, as the system may give it to another process; erase
      // returns the next element, so the loop does not step on.
      it = running.erase(it);
    }
    return true;
  }
  std::vector<pid_t> running;
};

TEST_F(StoreFileTest, TwoProcessesSavingAtOnceNeverLowerTheHighScoreNorShowAHalfWrittenFile) {
  {
    Store first(path);
    for (int key = 0; key < COPY_FILLER_KEYS; ++key) first.SetInt("Key" + std::to_string(key), key);
    // Both keys are in the file before the copies load it, so their later values count as changes
    // and not as defaults that yield to the file.
    first.SetInt("HighScore", 0);
    first.SetInt("Idle", 0);
    ASSERT_TRUE(first.Flush());
  }
  // The filler keys plus HighScore and Idle. The copies add no key, so each read must find exactly
  // this many.
  const size_t keys = COPY_FILLER_KEYS + 2;
  Copies copies;
  // The plus turns each lambda into a plain function pointer; two lambdas have different types and
  // could not share one list.
  for (auto play : {+[](Store&store, int save) { store.SetInt("HighScore", save); },
                    +[](Store&store, int save) { store.SetInt("Idle", save); }}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunCopy(path, play);
    copies.running.push_back(pid);
  }

  int highScore = 0;
  int reads = 0;
  while (!copies.running.empty()) {
    ASSERT_TRUE(copies.Reap()) << "a copy crashed";
    Log::ClearCaptured();
    // A fresh store for each look, so it shows what is on disk now. It sets and saves nothing and
    // cannot disturb the copies.
    Store seen(path);
    ASSERT_EQ(seen.Entries().size(), keys) << "read " << reads << ": " << Log::Captured();
    ASSERT_EQ(StoreWarnings(), 0) << "read " << reads << ": " << Log::Captured();
    // The copy that counts Idle also rewrites HighScore with each save. If it wrote back the value
    // it had loaded earlier, the score would drop between two reads.
    ASSERT_GE(seen.GetInt("HighScore"), highScore) << "read " << reads;
    highScore = seen.GetInt("HighScore");
    ++reads;
  }
  Store last(path);
  // Both copies have ended, so the last number of each must be there; a save that overwrote the
  // other's work would leave one of them short.
  EXPECT_EQ(last.GetInt("HighScore"), COPY_SAVES);
  EXPECT_EQ(last.GetInt("Idle"), COPY_SAVES);
  EXPECT_GT(reads, 10) << "the reader hardly looked while the copies saved";
}

}  // namespace
