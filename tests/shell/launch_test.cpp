// Whole launches of the real binary: the command line, the first-run store, recovery and exit codes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct Launch {
  int exitCode;
  nlohmann::json dump;
  std::string output;
};

class LaunchTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zibbit-launch-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  Launch Run(const std::string& args, const std::string& env = "LANG=en_US.UTF-8 LANGUAGE=") {
    std::string dumpFile = dir + "/dump.json";
    std::remove(dumpFile.c_str());
    std::string command = "env " + env + " " + ZIBBIT_BINARY + " --headless --data-dir " + dir + " " + args +
                          " > " + dir + "/out.txt 2>&1";
    int status = std::system(command.c_str());
    Launch launch{WIFEXITED(status) ? WEXITSTATUS(status) : -1, nullptr, Read(dir + "/out.txt")};
    std::ifstream dump(dumpFile);
    if (dump) launch.dump = nlohmann::json::parse(dump, nullptr, false);
    return launch;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteStore(const std::string& content) { std::ofstream(dir + "/zibbit-store.txt") << content; }
  std::string DumpArgs() { return "--frames 120 --dump " + dir + "/dump.json"; }

  // "path type" of every picture and label drawn at the end of the dump's frame.
  static std::set<std::string> DrawnParts(const nlohmann::json& dump) {
    std::set<std::string> drawn;
    for (const auto& object : dump["objects"])
      for (const auto& [type, fields] : object["components"].items())
        if (fields.value("drawn", false)) drawn.insert(object["path"].get<std::string>() + " " + type);
    return drawn;
  }

  std::string dir;
};

TEST_F(LaunchTest, AFreshInstallGetsTheGameSceneAndExactlyTheTwentyTwoDefaults) {
  Launch l = Run(DumpArgs());
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["scene"], "Game");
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
  for (Case c : {Case{"LANG=pt_BR.UTF-8 LANGUAGE=", 6}, Case{"LANG=zh_CN.UTF-8 LANGUAGE=", 0},
                 Case{"LANG=C LANGUAGE=de_DE", 1}}) {
    std::remove((dir + "/zibbit-store.txt").c_str());
    Launch l = Run(DumpArgs(), c.env);
    ASSERT_EQ(l.exitCode, 0) << l.output;
    EXPECT_EQ(l.dump["store"]["Language"], c.language) << c.env;
  }
  std::remove((dir + "/zibbit-store.txt").c_str());
  EXPECT_EQ(Run(DumpArgs() + " --lang TR").dump["store"]["Language"], 3) << "--lang decides a first run";
  EXPECT_EQ(Run(DumpArgs() + " --lang KOR").dump["store"]["Language"], 3) << "but never replaces a stored choice";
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
  Launch again = Run(DumpArgs());
  EXPECT_EQ(again.dump["store"]["HighScoreClassic"], 1234);
  EXPECT_EQ(again.dump["store"]["MyOwnKey"], 5) << "unknown keys survive the next write";
}

TEST_F(LaunchTest, AGarbageStoreStartsTheGameWithEveryKeyBack) {
  WriteStore(std::string("\x01\x02\xff\xfe not a store \0\0 at all", 25));
  Launch l = Run(DumpArgs());
  ASSERT_EQ(l.exitCode, 0) << l.output;
  EXPECT_EQ(l.dump["store"].size(), 22u);
}

TEST_F(LaunchTest, AHeadlessRunWhoseScoresCannotBeSavedExitsWithOne) {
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
  std::ofstream(dir + "/bad.txt") << "wait 0.5\nfly to the moon\n";
  Launch l = Run("--script " + dir + "/bad.txt");
  EXPECT_EQ(l.exitCode, 2);
  EXPECT_NE(l.output.find("bad.txt:2"), std::string::npos) << l.output;
  EXPECT_EQ(Run("--help").exitCode, 0);
}

TEST_F(LaunchTest, AScriptWaitsInUnscaledTimeAndDumps) {
  std::ofstream(dir + "/s.txt") << "wait 1\ndump " << dir << "/mid.json\nframes 30\nquit\n";
  Launch l = Run("--script " + dir + "/s.txt --dump " + dir + "/dump.json");
  ASSERT_EQ(l.exitCode, 0) << l.output;
  auto mid = nlohmann::json::parse(Read(dir + "/mid.json"));
  EXPECT_NEAR(mid["unscaledTime"].get<double>(), 1.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(l.dump["frame"].get<int>() - mid["frame"].get<int>(), 30);
}

TEST_F(LaunchTest, TheFirstFrameShowsTheMenuAsItStays) {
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

}  // namespace
