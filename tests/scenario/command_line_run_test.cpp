// Whole runs of the real binary driven by scripts: an answer read from one dump scores exactly the box's
// points in the next run with the same seed, in every mode; the same seed and script give the same dump; menu
// presses work from a script's first line and one after another.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// Every Run is a separate process, so a test learns about it only through the dump. The scoring
// tests rely on replay: the first run reveals the answer, the second repeats the same opening and
// then gives it.
class CommandLineRunTest : public testing::Test {
 protected:
  // Runs the game on a fresh data folder with the given stored mode and script; returns the final dump.
  json Run(int gameMode, const std::string& script, const std::string& extra = "") {
    // The counter gives each run its own folder (data1, data2), so what one run saves cannot
    // change how the next one starts.
    std::string data = dir + "/data" + std::to_string(++runs);
    std::system(("mkdir -p " + data).c_str());
    std::ofstream(data + "/zibbit-store.txt") << "GameMode=" << gameMode << "\nLanguage=0\n";
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(dir + "/script.txt") << script << "dump " << dir << "/end.json\nquit\n";
    std::string command = std::string(ZIBBIT_BINARY) + " --headless --seed 7 --size 540x960 --data-dir " + data +
                          " --script " + dir + "/script.txt " + extra + " > " + dir + "/out.txt 2>&1";
    int status = std::system(command.c_str());
    // An EXPECT, because gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir + "/out.txt");
    // With exceptions off, a missing or malformed dump comes back as a discarded value, which
    // callers can test for.
    return json::parse(Read(dir + "/end.json"), nullptr, false);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Gives the first match, or null if there is none. The default empty pathPart matches every
  // path. The result points into dump, which must outlive it.
  static const json* Component(const json& dump, const std::string& type, const std::string& pathPart = "") {
    for (auto& o : dump["objects"])
      if (o["components"].contains(type) && o["path"].get<std::string>().find(pathPart) != std::string::npos)
        return &o["components"][type];
    return nullptr;
  }
  static int Score(const json& dump) { return (*Component(dump, "GameManager"))["currentScore"].get<int>(); }

  // Must stay above dir, which is initialised from it.
  const TempFolder temp{"cli"};
  const std::string dir = temp.Path();
  int runs = 0;
};

const char* START = "wait 0.5\npress MenuPanel/PlayButton\nwait 4\n";

TEST_F(CommandLineRunTest, ATypedAnswerScoresExactlyTheBoxsPointsInClassic) {
  json before = Run(0, START);
  const json* box = Component(before, "QuestionPlatform");
  ASSERT_NE(box, nullptr) << "a box has come by now";
  int answer = (*box)["answer"].get<int>();
  // A box whose answer is 0 is expected to pay 1 point, whatever its points field says.
  int points = answer == 0 ? 1 : (*box)["points"].get<int>();
  std::string keys;
  // An answer of 12 becomes "key 1" and "key 2", with no confirming key after them.
  for (char digit : std::to_string(answer)) keys += std::string("key ") + digit + "\n";
  json after = Run(0, std::string(START) + keys + "frames 2\n");
  EXPECT_EQ(Score(after) - Score(before), points);
}

TEST_F(CommandLineRunTest, TheRightChoiceScoresTheQuestionsPoints) {
  json before = Run(1, START);
  const json* box = Component(before, "QuestionPlatform");
  ASSERT_NE(box, nullptr);
  int answer = (*box)["answer"].get<int>();
  int choice = 0;
  for (int k = 1; k <= 4; ++k) {
    const json* label = Component(before, "Text", "Choice-" + std::to_string(k) + "/Text");
    ASSERT_NE(label, nullptr);
    // Whole labels are compared, so an answer of 1 does not match a button showing 12.
    if ((*label)["text"] == std::to_string(answer)) choice = k;
  }
  ASSERT_NE(choice, 0) << "one button carries the answer";
  int points = answer == 0 ? 1 : (*box)["points"].get<int>();
  json after = Run(1, std::string(START) + "press Choice-" + std::to_string(choice) + "\nframes 2\n");
  EXPECT_EQ(Score(after) - Score(before), points);
}

TEST_F(CommandLineRunTest, AJudgementOnTheRightSideScoresInTrueFalse) {
  json before = Run(2, START);
  const json* box = Component(before, "QuestionPlatform");
  ASSERT_NE(box, nullptr);
  bool isTrue = (*box)["answer"].get<int>() == 1;
  // No exception for 0 here: in this mode 0 is not a number to work out but the judgement "false",
  // which earns the full points.
  int points = (*box)["points"].get<int>();
  // The window is 540 wide, so its middle is at 270: x = 100 falls left of it and 440 right.
  std::string tap = isTrue ? "tap 100 480\n" : "tap 440 480\n";  // left band true, right band false
  json after = Run(2, std::string(START) + tap + "frames 2\n");
  EXPECT_EQ(Score(after) - Score(before), points);
}

TEST_F(CommandLineRunTest, TheSameSeedAndScriptGiveTheSameDump) {
  std::string script = std::string(START) + "wait 20\n";
  json first = Run(1, script, "--autoplay 0.8");
  json second = Run(1, script, "--autoplay 0.8");
  ASSERT_FALSE(first.is_discarded());
  // Without this, two runs in which nothing happened would also compare equal.
  EXPECT_GT(Score(first), 0) << "the built-in player scored";
  // Compares the full text, so anything that differs per run, such as the data folder's name, must
  // stay out of the dump.
  EXPECT_EQ(first.dump(), second.dump());
}

// Scripts read as a person would write them: the menu is there from the first line.
TEST_F(CommandLineRunTest, AScriptsFirstLineCanPressAMenuButton) {
  // The stored mode starts at 0, so finding 2 afterwards proves the press took effect.
  json after = Run(0, "press GameModes/TrueFalseButton\n");
  ASSERT_FALSE(after.is_discarded());
  EXPECT_EQ(after["store"]["GameMode"], 2);
}

TEST_F(CommandLineRunTest, EachOfSeveralPressesInARowTakesEffectInOrder) {
  json after = Run(0,
                   "wait 0.5\npress Operations/Summation\npress Operations/Subtraction\n"
                   "press Operations/Multiplication\npress Operations/Division\n");
  ASSERT_FALSE(after.is_discarded());
  // Division is pressed last, when the other three are already off, so it alone stays at 1.
  // Presses lost or taken in another order would leave a different pattern.
  const json expected = {{"Summation", 0}, {"Subtraction", 0}, {"Multiplication", 0}, {"Division", 1}};
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(after["store"][key], value) << key << ": the last one switched on stays on";
    const float alpha = (*Component(after, "CanvasGroup", "Operations/" + key))["alpha"].get<float>();
    // Checks both directions: a switched-off button must have alpha below 1, and the one left on
    // must not.
    EXPECT_EQ(alpha < 1, value == 0) << key << " is drawn faded exactly when switched off";
  }
}

}  // namespace
