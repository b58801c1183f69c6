// A script is checked whole before the game starts: a bad line stops it with its number and why, and a key is
// taken by any spelling of its name that a window would give it, since the game compares the window's names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "shell/script_driver.h"

namespace {

using ::testing::HasSubstr;

struct BadLine {
  const char* text;
  const char* why;
};
void PrintTo(const BadLine& line, std::ostream* out) { *out << '"' << line.text << '"'; }
class BadScriptLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLineTest, StopsTheScriptWithItsLineNumberAndWhy) {
  ScriptDriver script;
  std::string error;
  EXPECT_FALSE(script.LoadText(std::string("wait 1\n") + GetParam().text + "\nquit\n", "s.txt", error));
  EXPECT_THAT(error, HasSubstr("s.txt:2: "));
  EXPECT_THAT(error, HasSubstr(GetParam().why));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLineTest,
    testing::Values(BadLine{"jump 3", "unknown command \"jump\""}, BadLine{"wait", "wait takes 1 argument"},
                    BadLine{"wait -1", "wait needs seconds"}, BadLine{"frames 1.5", "frames needs a whole number"},
                    BadLine{"tap 10", "tap takes 2 arguments"}, BadLine{"slide DifficultySlider nan", "slide needs"},
                    BadLine{"quit now", "quit takes 0 arguments"}, BadLine{"key", "key takes 1 argument"},
                    BadLine{"key Enter", "no key is called \"Enter\""},
                    BadLine{"key NoSuchKey", "no key is called \"NoSuchKey\""}));

struct KeySpelling {
  const char* written;
  const char* seen;  // what the game finds among the frame's keys
};
void PrintTo(const KeySpelling& key, std::ostream* out) { *out << "key " << key.written; }
class ScriptKeyTest : public testing::TestWithParam<KeySpelling> {};

TEST_P(ScriptKeyTest, ReachesTheGameAsTheWindowNamesIt) {
  Engine engine;
  ScriptDriver script;
  std::string error;
  ASSERT_TRUE(script.LoadText(std::string("key ") + GetParam().written + "\n", "s.txt", error)) << error;
  script.BeforeFrame(engine);
  engine.RunFrame();
  EXPECT_TRUE(engine.GetInput().KeyDown(GetParam().seen)) << GetParam().written;
}

INSTANTIATE_TEST_SUITE_P(Spellings, ScriptKeyTest,
                         testing::Values(KeySpelling{"Return", "Return"}, KeySpelling{"c", "C"},
                                         KeySpelling{"keypad 3", "Keypad 3"}, KeySpelling{"Keypad 3", "Keypad 3"},
                                         KeySpelling{"escape", "Escape"}, KeySpelling{"7", "7"}));

}  // namespace
