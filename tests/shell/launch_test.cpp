// Whole launches of the real binary: the command line, the first-run store, recovery and exit codes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_folder.h"

namespace {

// These tests start the real program through a shell and judge it by its exit code, its output and
// the JSON dump it writes. Run does this for the fixture's tests: it clears the old dump, launches
// in the test's temporary folder and collects the results. Launches within one test share that
// folder, so a later one finds the store an earlier one left, and a test that needs another first
// run deletes the file. The windowed test at the end builds its own command, because Run is
// headless.
struct Launch {
  // -1 when the shell did not exit normally.
  int exitCode;
  // Null when no dump.json was written, and a discarded value when the file is not valid JSON.
  nlohmann::json dump;
  std::string output;
};

class LaunchTest : public testing::Test {
 protected:
  // The default fixes LANG and clears LANGUAGE, so the machine's own settings for these do not
  // choose the game's language.
  Launch Run(const std::string& args, const std::string& env = "LANG=en_US.UTF-8 LANGUAGE=") {
    std::string dumpFile = dir + "/dump.json";
    // Without this, a launch that writes no dump would be judged by the dump of the launch before
    // it.
    std::remove(dumpFile.c_str());
    // From the data folder: relative paths in the arguments are taken from there. A launch that would never
    // end is stopped (exit code 124).
    std::string command = "cd " + dir + " && timeout 60 env " + env + " " + ZIBBIT_BINARY +
                          " --headless --data-dir " + dir + " " + args + " > " + dir + "/out.txt 2>&1";
    // The result is a wait status, not an exit code. The shell passes on the code of its last
    // command, so the program's own code comes through timeout and env.
    int status = std::system(command.c_str());
    Launch launch{WIFEXITED(status) ? WEXITSTATUS(status) : -1, nullptr, Read(dir + "/out.txt")};
    std::ifstream dump(dumpFile);
    // The last argument but one means no callback and the false turns exceptions off, so a broken
    // dump does not throw here.
    if (dump) launch.dump = nlohmann::json::parse(dump, nullptr, false);
    return launch;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before a launch reads it.
  void WriteStore(const std::string& content) { std::ofstream(dir + "/zibbit-store.txt") << content; }
  void WriteScript(const std::string& name, const std::string& content) {
    std::ofstream(dir + "/" + name) << content;
  }
  std::string DumpArgs() { return "--frames 120 --dump " + dir + "/dump.json"; }

  // "path type" of every picture and label drawn at the end of the dump's frame.
  static std::set<std::string> DrawnParts(const nlohmann::json& dump) {
    std::set<std::string> drawn;
    for (const auto& object : dump["objects"])
      for (const auto& [type, fields] : object["components"].items())
        if (fields.value("drawn", false)) drawn.insert(object["path"].get<std::string>() + " " + type);
    return drawn;
  }

  // Must stay above dir: members are initialised in the order they are declared, and dir reads
  // this one.
  const TempFolder temp{"launch"};
  const std::string dir = temp.Path();
};

TEST_F(LaunchTest, AFreshInstallGetsTheGameSceneAndExactlyTheTwentyTwoDefaults) {
  Launch l = Run(DumpArgs());
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["scene"], "Game");
  // The whole store is compared, so an extra key fails the test just as a missing or changed one
  // does.
  const nlohmann::json expected = {
      {"Summation", 1}, {"Subtraction", 1}, {"Multiplication", 1}, {"Division", 1}, {"Difficulty", 8},
      {"DifficultyLock", 0}, {"ChosenHead", 0}, {"ChosenTorso", 0}, {"ChosenArm1", 0}, {"ChosenArm2", 0},
      {"ChosenArm3", 0}, {"ChosenArm4", 0}, {"LastScoreClassic", 0}, {"LastScoreMultipleChoice", 0},
      {"LastScoreTrueFalse", 0}, {"HighScoreClassic", 0}, {"HighScoreMultipleChoice", 0},
      {"HighScoreTrueFalse", 0}, {"Language", 0}, {"SoundsEnabled", 1}, {"MusicsEnabled", 1}, {"GameMode", 0}};
  EXPECT_EQ(l.dump["store"], expected);
}

TEST_F(LaunchTest, TheFirstRunLanguageFollowsTheSystemLanguage) {
  struct Case {
    const char* env;
    int language;
  };
  // Portuguese gives 6, Chinese gives 0 as the English default does, and German gives 1 through
  // LANGUAGE although LANG is C.
  for (Case c : {Case{"LANG=pt_BR.UTF-8 LANGUAGE=", 6}, Case{"LANG=zh_CN.UTF-8 LANGUAGE=", 0},
                 Case{"LANG=C LANGUAGE=de_DE", 1}}) {
    // Makes each case a first run; otherwise the language stored by the case before would stay.
    std::remove((dir + "/zibbit-store.txt").c_str());
    Launch l = Run(DumpArgs(), c.env);
    ASSERT_EQ(l.exitCode, 0) << l.output;
    EXPECT_EQ(l.dump["store"]["Language"], c.language) << c.env;
  }
  std::remove((dir + "/zibbit-store.txt").c_str());
  EXPECT_EQ(Run(DumpArgs() + " --lang TR").dump["store"]["Language"], 3) << "--lang decides a first run";
  // The store is kept this time, so the 3 chosen by TR must win over KOR.
  EXPECT_EQ(Run(DumpArgs() + " --lang KOR").dump["store"]["Language"], 3) << "but never replaces a stored choice";
}

TEST_F(LaunchTest, ALanguageCodeIsTakenInAnyCaseAndAnUnknownOneIsRefusedBeforeTheDataFolderIsTouched) {
  // Comes first, while the folder is still fresh, so a log file could only come from the refused
  // launch. The message shows the code in capitals though it was given in small letters.
  Launch refused = Run(DumpArgs() + " --lang xx");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("unknown language code XX"), std::string::npos) << refused.output;
  EXPECT_FALSE(std::ifstream(dir + "/zibbit.log")) << "nothing written before the refusal";
  EXPECT_EQ(Run(DumpArgs() + " --lang ger").dump["store"]["Language"], 1);
}

TEST_F(LaunchTest, AStoreWithOnlyDifficultyKeepsItAndGainsTheOtherKeys) {
  WriteStore("Difficulty=3\n");
  Launch l = Run(DumpArgs());
  EXPECT_EQ(l.dump["store"]["Difficulty"], 3);
  EXPECT_EQ(l.dump["store"].size(), 22u);
}

TEST_F(LaunchTest, HandEditedValuesSurviveAndBadOnesAreRepairedWithoutLosingScores) {
  WriteStore("HighScoreClassic=1234\nGameMode=7\nChosenHead=4\ngarbage line\nSoundsEnabled=yes\nMyOwnKey=5\n");
  Launch l = Run(DumpArgs());
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["store"]["HighScoreClassic"], 1234);
  EXPECT_EQ(l.dump["store"]["ChosenHead"], 4);
  EXPECT_EQ(l.dump["store"]["GameMode"], 0) << "out of range: back to the default";
  EXPECT_EQ(l.dump["store"]["SoundsEnabled"], 1);
  EXPECT_NE(l.output.find("line 4"), std::string::npos) << "the garbage line is reported: " << l.output;
  // Reads the file as the first launch left it, so this checks what was written and not just what
  // was held in memory.
  Launch again = Run(DumpArgs());
  EXPECT_EQ(again.dump["store"]["HighScoreClassic"], 1234);
  EXPECT_EQ(again.dump["store"]["MyOwnKey"], 5) << "unknown keys survive the next write";
}

TEST_F(LaunchTest, AGarbageStoreStartsTheGameWithEveryKeyBack) {
  // The length is given because the text holds zero bytes, where a plain C string would end.
  WriteStore(std::string("\x01\x02\xff\xfe not a store \0\0 at all", 25));
  Launch l = Run(DumpArgs());
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["store"].size(), 22u);
}

TEST_F(LaunchTest, AHeadlessRunWhoseScoresCannotBeSavedExitsWithOne) {
  // The folder is not empty, so a file cannot be renamed over it. This blocks the save even for
  // root, which a read-only file might not.
  std::filesystem::create_directories(dir + "/zibbit-store.txt/inside");  // a folder where the file belongs
  Launch blocked = Run("--frames 5");
  EXPECT_EQ(blocked.exitCode, 1) << blocked.output;
  EXPECT_NE(blocked.output.find("final save"), std::string::npos) << blocked.output;
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/zibbit-store.txt/inside"));

  std::ofstream(dir + "/plain") << "a file, so no folder can be made below it";
  Launch noFolder = Run("--frames 5 --data-dir " + dir + "/plain/zibbit");
  EXPECT_EQ(noFolder.exitCode, 1) << noFolder.output;
  std::filesystem::remove_all(dir + "/zibbit-store.txt");
  EXPECT_EQ(Run("--frames 5").exitCode, 0) << "and a run that saved passes";
}

TEST_F(LaunchTest, BadCommandLinesAndScriptsExitWithTwoAndSayWhere) {
  EXPECT_EQ(Run("--frobnicate").exitCode, 2);
  EXPECT_EQ(Run("--frames lots").exitCode, 2);
  // The first line is valid, so the reported 2 shows that lines are counted.
  std::ofstream(dir + "/bad.txt") << "wait 0.5\nfly to the moon\n";
  Launch l = Run("--script " + dir + "/bad.txt");
  EXPECT_EQ(l.exitCode, 2);
  EXPECT_NE(l.output.find("bad.txt:2"), std::string::npos) << l.output;
  EXPECT_EQ(Run("--help").exitCode, 0);
}

TEST_F(LaunchTest, AScriptWaitsInUnscaledTimeAndDumps) {
  std::ofstream(dir + "/s.txt") << "dump " << dir << "/start.json\nwait 1\ndump " << dir
                                << "/mid.json\nframes 30\nquit\n";
  Launch l = Run("--script " + dir + "/s.txt --dump " + dir + "/dump.json");
  ASSERT_EQ(l.exitCode, 0) << l.output;
  auto start = nlohmann::json::parse(Read(dir + "/start.json"));
  auto mid = nlohmann::json::parse(Read(dir + "/mid.json"));
  // A wait can end only on a frame, so up to one frame of 1/60 second is allowed on top of
  // rounding.
  EXPECT_NEAR(mid["unscaledTime"].get<double>() - start["unscaledTime"].get<double>(), 1.0, 1.0 / 60 + 1e-6);
  // The closing dump comes from --dump after quit, so exactly the 30 scripted frames lie between
  // the two.
  EXPECT_EQ(l.dump["frame"].get<int>() - mid["frame"].get<int>(), 30);
}

TEST_F(LaunchTest, TheFirstFrameShowsTheMenuAsItStays) {
  // One launch stops after a single frame and the other after three, so anything drawn only at the
  // start shows up as a difference between the sets.
  Launch first = Run("--frames 1 --dump " + dir + "/dump.json");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(first.dump["scene"], "Game");
  const std::set<std::string> drawn = DrawnParts(first.dump);
  for (const char* hidden : {"Canvas/MenuPanel/LeaderboardButton Image",
                             "Canvas/MenuPanel/AchievementButton Image", "Laser SpriteRenderer"})
    EXPECT_EQ(drawn.count(hidden), 0u) << hidden << " flashes in the first frame";
  Launch later = Run("--frames 3 --dump " + dir + "/dump.json");
  ASSERT_EQ(later.exitCode, 0) << later.output;
  EXPECT_EQ(drawn, DrawnParts(later.dump)) << "the first frame draws exactly what the menu keeps showing";
}

// The loader's own trace names every library it maps; the voice library is opened at the first words only.
TEST_F(LaunchTest, AMenuThatNeverSpeaksNeverLoadsTheVoiceLibrary) {
  // LD_DEBUG=files makes the loader write its trace to the error stream, which Run sends to the
  // same output file.
  Launch l = Run("--frames 30", "LANG=en_US.UTF-8 LANGUAGE= LD_DEBUG=files");
  ASSERT_EQ(l.exitCode, 0) << l.output;
  // Without this check, a missing trace would look just like a voice library that was never
  // loaded.
  ASSERT_NE(l.output.find("libSDL2-2.0.so"), std::string::npos) << "the loader traced nothing";
  EXPECT_EQ(l.output.find("libespeak-ng"), std::string::npos);
}

TEST_F(LaunchTest, ARelativeScriptPathIsTakenFromTheCurrentFolder) {
  WriteScript("here.txt", "press MenuPanel/SoundButton\ndump dump.json\nquit\n");
  Launch l = Run("--script here.txt");
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["store"]["SoundsEnabled"], 0);
}

TEST_F(LaunchTest, AScriptStartingWithAByteOrderMarkRuns) {
  // The mark would otherwise stick to the word wait, and the carriage returns to the ends of
  // arguments. Run finds dump.json only if its name was read without one.
  WriteScript("bom.txt", "\xEF\xBB\xBFwait 0.1\r\npress MenuPanel/MusicButton\r\ndump dump.json\r\nquit\r\n");
  Launch l = Run("--script " + dir + "/bom.txt");
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["store"]["MusicsEnabled"], 0);
}

TEST_F(LaunchTest, AScriptEndingInAScreenshotWritesIt) {
  // There is no quit, so the script simply runs out and the picture must still be written before
  // the program ends.
  WriteScript("shot.txt", "press MenuPanel/SoundButton\nscreenshot shot.png\n");
  Launch l = Run("--script shot.txt");
  ASSERT_EQ(l.exitCode, 0) << l.output;
  // A PNG file starts with one byte that is not a letter, followed by these three.
  EXPECT_EQ(Read(dir + "/shot.png").substr(1, 3), "PNG") << l.output;
}

struct BadLaunch {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  const char* script;  // written to s.txt when not null
  const char* args;    // DIR stands for the test's folder
  int exitCode;
  // Must appear in the output exactly once.
  const char* says;
};

class BadLaunchTest : public LaunchTest, public testing::WithParamInterface<BadLaunch> {};

TEST_P(BadLaunchTest, SaysWhatIsWrongOnceAndExitsWithItsCode) {
  const BadLaunch& c = GetParam();
  if (c.script) WriteScript("s.txt", c.script);
  std::string args = c.args;
  // Each search starts again from the front, so the loop ends only because the folder's own path
  // does not contain DIR. Scripts are written as they are, without this replacement.
  for (size_t at; (at = args.find("DIR")) != std::string::npos;) args.replace(at, 3, dir);
  Launch l = Run(args);
  EXPECT_EQ(l.exitCode, c.exitCode) << l.output;
  const size_t said = l.output.find(c.says);
  EXPECT_NE(said, std::string::npos) << "expected \"" << c.says << "\" in: " << l.output;
  // Looks again from one character further on. When the text was not found at all, npos + 1 wraps
  // to 0 and this search finds nothing either, so only the check above fails.
  EXPECT_EQ(l.output.find(c.says, said + 1), std::string::npos) << "said once: " << l.output;
}

// In these rows a bad argument or script line gives 2 and a failed write gives 1. The '' pairs
// reach the program as empty arguments through the shell. /dev/full can be opened but refuses
// writes, so it stands in for a full disk.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLaunchTest,
    testing::Values(
        BadLaunch{"empty_script_name", nullptr, "--frames 600 --script ''", 2, "--script needs a file"},
        BadLaunch{"empty_dump_name", nullptr, "--frames 3 --dump ''", 2, "--dump needs a file"},
        BadLaunch{"empty_screenshot_name", nullptr, "--frames 3 --screenshot ''", 2,
                  "--screenshot needs a file"},
        BadLaunch{"script_is_a_folder", nullptr, "--script DIR", 2, "is a folder, not a script"},
        BadLaunch{"missing_script", nullptr, "--script nowhere.txt", 2,
                  "nowhere.txt: cannot read the script"},
        BadLaunch{"slide_to_nan", "wait 0.1\nslide DifficultySlider nan\n", "--script s.txt", 2,
                  "s.txt:2: slide needs a number for the value"},
        BadLaunch{"wait_forever", "wait inf\n", "--script s.txt", 2, "s.txt:1: wait needs seconds"},
        BadLaunch{"press_a_missing_button", "press MenuPanel/NoSuchButton\n", "--script s.txt", 2,
                  "s.txt:1: no button \"MenuPanel/NoSuchButton\""},
        BadLaunch{"screenshot_to_a_folder", nullptr, "--frames 3 --screenshot DIR", 1,
                  "cannot write the screenshot"},
        BadLaunch{"screenshot_to_a_missing_folder", nullptr, "--frames 3 --screenshot DIR/no/such.png", 1,
                  "cannot write the screenshot"},
        BadLaunch{"screenshot_to_a_full_disk", nullptr, "--frames 3 --screenshot /dev/full", 1,
                  "cannot write the screenshot /dev/full"},
        BadLaunch{"script_screenshot_to_a_folder", "screenshot .\nquit\n", "--script s.txt", 1,
                  "cannot write the screenshot"},
        BadLaunch{"script_ending_in_a_screenshot_to_a_folder", "wait 0.1\nscreenshot .\n", "--script s.txt", 1,
                  "cannot write the screenshot"},
        BadLaunch{"script_dump_to_a_full_disk", "dump /dev/full\nquit\n", "--script s.txt", 1,
                  "s.txt:1: cannot write /dev/full"},
        BadLaunch{"dump_to_a_full_disk", nullptr, "--frames 3 --dump /dev/full", 1,
                  "cannot write /dev/full"}),
    [](const testing::TestParamInfo<BadLaunch>& info) { return std::string(info.param.what); });

// A real window on a virtual X server: the script's quit ends the program as it does headless.
TEST(WindowLaunchTest, QuitInAScriptEndsAWindowedLaunch) {
  constexpr int LIMIT_SECONDS = 20;  // it takes well under one; the rest is room for a busy machine
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const TempFolder temp("window");
  const std::string dir = temp.Path();
  std::ofstream(dir + "/quit.txt") << "frames 5\nquit\n";
  // The SDL driver variables are removed so that a setting for headless tests does not replace the
  // real window. Sound goes to a null device, and -a picks a free display number.
  const std::string command =
      "env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER ALSOFT_DRIVERS=null xvfb-run -a timeout " +
      std::to_string(LIMIT_SECONDS) + " " + ZIBBIT_BINARY + " --data-dir " + dir + " --script " + dir +
      "/quit.txt > " + dir + "/out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir + "/out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Checked before the exit code, since a server that did not start would otherwise count as a
  // failure of the game.
  if (output.find("Xvfb failed to start") != std::string::npos)
    GTEST_SKIP() << "no X server could be started";
  // 124 is what timeout returns when it had to stop the program, so a hang is told apart from
  // other failures.
  EXPECT_NE(code, 124) << "still running after " << LIMIT_SECONDS << " seconds: " << output;
  EXPECT_EQ(code, 0) << output;
}

}  // namespace
