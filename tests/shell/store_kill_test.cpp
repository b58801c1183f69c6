// SIGKILL at random moments while the real binary saves every frame: the store is always whole and scores stay.
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/launch_and_kill.h"
#include "store/settings_keys.h"
#include "support/temp_folder.h"

namespace {

using Values = std::map<std::string, int>;

constexpr const char* HEADER = "# Zibbit settings and scores";
// The menu buttons the script presses in turn (each press is a down frame and an up frame), and the keys they
// save.
const std::vector<std::string> PRESSED = {"MenuPanel/SoundButton", "MenuPanel/MusicButton",
                                          "MenuPanel/LanguageButton"};
const std::set<std::string> PRESSED_KEYS = {"SoundsEnabled", "MusicsEnabled", "Language"};
const std::vector<std::string> HIGH_SCORES = {"HighScoreClassic", "HighScoreMultipleChoice", "HighScoreTrueFalse"};
constexpr int SCRIPT_ROUNDS = 5000;  // presses, two frames each: far more than a launch lives before its kill

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty when the text is a whole store the game wrote: the header, then one "key=value" line for each of the
// 22 keys, each value within its key's range, and a final line break.
std::string CheckWhole(const std::string& text, Values& values) {
  values.clear();
  if (text.empty() || text.back() != '\n') return "the file does not end with a line break (cut short?)";
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != HEADER) return "the header is missing: " + line;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) return "not a key=value line: " + line;
    char* end = nullptr;
    const long value = std::strtol(line.c_str() + equals + 1, &end, 10);
    if (end == line.c_str() + equals + 1 || *end != '\0') return "not a whole number: " + line;
    if (!values.emplace(line.substr(0, equals), static_cast<int>(value)).second) return "key twice: " + line;
  }
  for (const SettingKey& key : SettingKeys()) {
    auto found = values.find(key.name);
    if (found == values.end()) return std::string("key missing: ") + key.name;
    if (found->second < key.minValue || found->second > key.maxValue)
      return std::string("value out of range: ") + key.name + "=" + std::to_string(found->second);
  }
  if (values.size() != SettingKeys().size()) return "keys the game never writes";
  return "";
}

class StoreKillTest : public testing::Test {
 protected:
  void SetUp() override {
    store = dir + "/zibbit-store.txt";
    std::ofstream script(dir + "/presses.txt");
    for (int i = 0; i < SCRIPT_ROUNDS; ++i) script << "press " << PRESSED[i % PRESSED.size()] << "\n";
    const unsigned seed = std::random_device{}();
    random.seed(seed);
    trace = "random seed " + std::to_string(seed);
  }

  // The game with these arguments over this test's folder, killed at a random moment: empty when the kill
  // ended it.
  std::string LaunchAndKill(const std::vector<std::string>& args, int minMs, int maxMs) {
    return launch_and_kill::LaunchAndKill(dir, args, minMs, maxMs, random);
  }

  void WriteStore(const Values& values) {
    std::ofstream out(store);
    out << HEADER << "\n";
    for (const SettingKey& key : SettingKeys()) out << key.name << "=" << values.at(key.name) << "\n";
  }

  // A store a child has played with for a while: settings away from the defaults, scores in all modes.
  Values PlayedStore(int highScore) {
    Values values;
    for (const SettingKey& key : SettingKeys()) values[key.name] = key.firstRunDefault;
    values["Difficulty"] = 17;
    values["ChosenHead"] = 3;
    values["ChosenArm2"] = 7;
    values["Language"] = 4;
    for (const std::string& key : HIGH_SCORES) values[key] = highScore;
    values["LastScoreClassic"] = highScore / 2;
    return values;
  }

  const TempFolder temp{"kill"};
  const std::string dir = temp.Path();
  std::string store;
  std::mt19937 random;
  std::string trace;
};

TEST_F(StoreKillTest, AFirstLaunchKilledAnywhereLeavesNoStoreOrAWholeOne) {
  SCOPED_TRACE(trace);
  int whole = 0;
  for (int kill = 0; kill < 20; ++kill) {
    std::remove(store.c_str());
    ASSERT_EQ(LaunchAndKill({"--script", dir + "/presses.txt"}, 0, 120), "") << "kill " << kill;
    if (access(store.c_str(), F_OK) != 0) continue;  // killed before the first write: a fresh install again
    const std::string text = Read(store);
    Values values;
    ASSERT_EQ(CheckWhole(text, values), "") << "kill " << kill << ":\n" << text;
    ++whole;
  }
  EXPECT_GT(whole, 0) << "no kill came after the first write, so nothing was checked";
}

TEST_F(StoreKillTest, SettingsSavedEveryFrameStayWholeAndKeepEveryOtherValueAcrossKills) {
  SCOPED_TRACE(trace);
  Values before = PlayedStore(4321);
  WriteStore(before);
  int changed = 0;
  for (int kill = 0; kill < 140; ++kill) {
    ASSERT_EQ(LaunchAndKill({"--script", dir + "/presses.txt"}, 20, 150), "") << "kill " << kill;
    const std::string text = Read(store);
    Values after;
    ASSERT_EQ(CheckWhole(text, after), "") << "kill " << kill << ":\n" << text;
    for (const auto& [key, value] : before) {
      if (PRESSED_KEYS.count(key)) continue;
      ASSERT_EQ(after[key], value) << key << " changed at kill " << kill;
    }
    changed += after != before;
    before = after;
  }
  EXPECT_GT(changed, 70) << "most launches must save before their kill, or the kills missed the writes";
}

TEST_F(StoreKillTest, RunsEndingUnderKillsNeverLowerAHighScore) {
  SCOPED_TRACE(trace);
  Values before = PlayedStore(50);
  WriteStore(before);
  int rises = 0;
  for (int kill = 0; kill < 40; ++kill) {
    ASSERT_EQ(LaunchAndKill({"--autoplay", "0.5", "--seed", std::to_string(kill)}, 50, 600), "") << "kill " << kill;
    const std::string text = Read(store);
    Values after;
    ASSERT_EQ(CheckWhole(text, after), "") << "kill " << kill << ":\n" << text;
    for (const std::string& key : HIGH_SCORES) {
      ASSERT_GE(after[key], before[key]) << key << " went down at kill " << kill;
      rises += after[key] > before[key];
    }
    EXPECT_EQ(after["Difficulty"], before["Difficulty"]) << "kill " << kill;
    before = after;
  }
  EXPECT_GT(rises, 0) << "no run ended with a new high score before its kill, so none was checked";
}

}  // namespace
