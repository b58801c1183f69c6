// Checks that the log stays readable and bounded whatever it is asked to write.
#include "platform/log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The search resumes one character after each match, so overlapping matches count too. Given "\n",
// it returns the number of finished lines.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The log is reached through static calls and so outlives each test. The fixture therefore sets
// its level and captured text before a test, and sets level and file again afterwards.
class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    path = folder + "/zibbit.log";
    Log::ClearCaptured();
    // The rotation tests write with LOG_INFO and expect those lines in the file, so the threshold
    // must let info through.
    Log::SetMinimumLevel(LogLevel::Info);
  }

  void TearDown() override {
    Log::SetMinimumLevel(LogLevel::Warning);
    // TearDown runs before the fixture's members are destroyed, so the log gets its new path while
    // `temp` still exists.
    Log::SetFile("");
  }

  static std::string Read(const std::string& file) {
    // Binary mode keeps every byte as written, which the size and escape checks need. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A log file left by an earlier run, this many bytes long.
  void LeaveOldLog(long bytes, char filler) const {
    // The newline is the last of the `bytes` bytes, so `bytes` must be at least 1. The temporary
    // stream replaces any earlier file and closes at the end of the statement, before the log
    // opens the path.
    std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(bytes - 1), filler) << '\n';
  }

  // Must stay declared before `folder`, whose initializer calls temp.Path().
  const TempFolder temp{"log"};
  const std::string folder = temp.Path();
  std::string path;
};

TEST_F(LogFileTest, AWarningThatKeepsRecurringIsWrittenOncePerRun) {
  Log::SetFile(path);
  for (int frame = 0; frame < 500; ++frame) {
    LOG_WARNING(LogCategory::Run, "every operation is switched off; asking from all four");
    LOG_ERROR(LogCategory::Store, "cannot save %s", "zibbit-store.txt");
  }
  // Same category and level as the repeated warning, so this shows that different text is still
  // written.
  LOG_WARNING(LogCategory::Run, "a different warning");
  for (const std::string& written : {Log::Captured(), Read(path)}) {
    EXPECT_EQ(CountOf(written, "every operation is switched off"), 1) << written;
    EXPECT_EQ(CountOf(written, "cannot save zibbit-store.txt"), 1) << written;
    EXPECT_EQ(CountOf(written, "a different warning"), 1) << written;
  }
}

struct EscapeCase {
  const char* name;
  const char* given;
  const char* written;
};

// Each escaped byte becomes \x and two uppercase hex digits, so byte 1B followed by [31m is
// written as \x1B[31m. C2 9B is well-formed UTF-8 but encodes a control character, so it is
// escaped too. Its literal is split before "2J" because the compiler would read the 2 as another
// hex digit.
const EscapeCase ESCAPE_CASES[] = {
    {"terminal colour codes", "\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
    {"line breaks and tabs", "one\ntwo\r\tthree", "one\\x0Atwo\\x0D\\x09three"},
    {"delete", "a\x7f", "a\\x7F"},
    {"bytes that are not UTF-8", "\xff\xfe ok", "\\xFF\\xFE ok"},
    {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
    {"a UTF-16 surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"a character cut off", "\xe6\x97", "\\xE6\\x97"},
    {"the C1 control sequence introducer", "\xc2\x9b" "2J", "\\xC2\\x9B2J"},
    {"German, Turkish, Russian, Japanese and Korean", "über şeker число 日本語 한국어 🙂",
     "über şeker число 日本語 한국어 🙂"},
};

TEST_F(LogFileTest, ControlCharactersAndBytesThatAreNotUtf8AreEscaped) {
  Log::SetFile(path);
  for (const EscapeCase& c : ESCAPE_CASES) {
    // Only the captured text is cleared, so it can be compared with a single line while the file
    // gathers all the cases.
    Log::ClearCaptured();
    LOG_WARNING(LogCategory::Language, "read \"%s\" from a file", c.given);
    const std::string expected = std::string("[warning] language: read \"") + c.written + "\" from a file\n";
    EXPECT_EQ(Log::Captured(), expected) << c.name;
  }
  const std::string file = Read(path);
  EXPECT_EQ(file.find('\x1b'), std::string::npos) << "no raw escape reaches the file";
  EXPECT_EQ(CountOf(file, "\n"), static_cast<int>(std::size(ESCAPE_CASES))) << "one line per message";
}

TEST_F(LogFileTest, ALogFileThatCannotBeWrittenIsNamedOnTheTerminal) {
  fs::create_directory(path);  // a folder where the file should be
  Log::SetFile(path);
  // Captured before anything else is logged, so the complaint must come from SetFile itself.
  const std::string said = Log::Captured();
  EXPECT_NE(said.find("cannot write the log file " + path), std::string::npos) << said;
  LOG_WARNING(LogCategory::App, "still said");
  EXPECT_NE(Log::Captured().find("still said"), std::string::npos);
}

TEST(LogCategoryTest, EveryCategoryPrintsAShortNameOfItsOwn) {
  std::set<std::string> names;
  int count = 0;
  // Every int is a value of the enumeration; past the last category the name is "?".
  for (; std::string(LogCategoryName(static_cast<LogCategory>(count))) != "?"; ++count) {
    const std::string name = LogCategoryName(static_cast<LogCategory>(count));
    EXPECT_TRUE(names.insert(name).second) << name << " is printed for two categories";
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << name;
    EXPECT_LE(name.size(), 12u) << name;
  }
  // Also fails if the loop above ended at once and checked no names.
  EXPECT_GT(names.count("audio"), 0u);
  EXPECT_EQ(names.count("sound"), 0u) << "the game's sounds are logged with the audio system's lines";
}

// Must match byte for byte what the LOG_INFO call in the rotation test produces, since its length
// (52 bytes) sets the size of the old file.
const std::string SCENE_LOADED = "[info] scene: loaded scenes/game.json (130 objects)\n";

struct RotationCase {
  long spareBytes;  // what the log an earlier run left lacks of the cap, once this line is added
  bool rotated;
};

class LogRotationTest : public LogFileTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(LogRotationTest, TheFileIsMovedAsideBeforeItWouldPassItsCap) {
  // With 0 spare bytes the old file is 52 short of the cap, and the new line fills it exactly, so
  // it stays. With -1 the line would end one byte over, so the file moves. With -8000 the old file
  // is already past the cap.
  const long oldBytes = Log::FILE_LIMIT - static_cast<long>(SCENE_LOADED.size()) - GetParam().spareBytes;
  LeaveOldLog(oldBytes, 'x');
  Log::SetFile(path);
  LOG_INFO(LogCategory::Scene, "loaded scenes/game.json (130 objects)");
  if (GetParam().rotated) {
    EXPECT_EQ(Read(path), SCENE_LOADED);
    EXPECT_EQ(fs::file_size(path + ".1"), static_cast<uintmax_t>(oldBytes));
  } else {
    EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(Log::FILE_LIMIT - GetParam().spareBytes));
    EXPECT_FALSE(fs::exists(path + ".1"));
  }
}

INSTANTIATE_TEST_SUITE_P(AtOneMegabyte, LogRotationTest,
                         testing::Values(RotationCase{0, false}, RotationCase{-1, true},
                                         RotationCase{-8000, true}));

TEST_F(LogFileTest, OnlyOneOldFileIsKept) {
  for (char run : {'a', 'b', 'c'}) {
    // A file already at the cap has no room for another line, so every run has to move it aside.
    LeaveOldLog(Log::FILE_LIMIT, run);
    Log::SetFile(path);
    LOG_INFO(LogCategory::App, "run %c", run);
  }
  EXPECT_EQ(Read(path), "[info] app: run c\n");
  const std::string old = Read(path + ".1");  // compared by count: a failure should not print a megabyte
  EXPECT_EQ(old.size(), static_cast<size_t>(Log::FILE_LIMIT));
  // All but the closing newline are filler, hence one less than the limit.
  EXPECT_EQ(std::count(old.begin(), old.end(), 'c'), Log::FILE_LIMIT - 1) << "the file the last run left";
  // Two entries, the log and its ".1", so the files of runs a and b are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

}  // namespace
