// Whole runs on the real scene with the record on: each row says what the game asked, what was given and scored.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "progress/progress_record.h"
#include "progress/record_test_support.h"
#include "scenario/game_scene.h"
#include "support/temp_folder.h"

namespace game_scene {
namespace {

using record_test::AnswerRow;

// Plays runs in the game scene with a ProgressRecord attached to the engine, then reads the rows
// back from the record's file and compares them with what the test saw. A test copies the question
// before answering it, because the box may be gone afterwards, and answers through taps, presses
// or typing. ExpectAsked compares the columns that describe the question; the tests check what was
// given, the judgement, the time and the run's score themselves.
class AnswerRecordTest : public GameSceneTest {
 protected:
  AnswerRecordTest() { engine.AddSubsystem(std::make_unique<ProgressRecord>(dir)); }

  std::string File() const { return dir + "/" + ProgressRecord::FILE_NAME; }
  QuestionPlatform& Box() { return *Game().GetOnlyPlatform(); }

  // Answers the single box right or wrong as a player would; returns what was given.
  int AnswerSingleBox(GameMode mode, bool right) {
    if (mode == GameMode::TRUE_FALSE) {
      // The box's answer is 1 when the shown equation holds. With answer -1 and right true, (false
      // == true) gives false, so the tap goes to the right-hand side and -1 is returned.
      const bool sayTrue = (Box().answer == 1) == right;
      Tap(sayTrue ? X(0.2f) : X(0.8f), Y(0.5f));
      return sayTrue ? 1 : -1;
    }
    auto& labels = Game().GetChoiceButtonsTexts();
    for (int i = 0; i < 4; ++i) {
      // Skips labels that do not fit the wish. With answer 7 and labels 5, 7, 9, 4, a right answer
      // presses Choice-2 and a wrong one Choice-1, the first label that differs.
      if ((labels[i]->text == std::to_string(Box().answer)) != right) continue;
      // Read before the press, which may bring the next question's labels.
      const int given = std::stoi(labels[i]->text);
      Press("Choice-" + std::to_string(i + 1));
      return given;
    }
    // ASSERT macros cannot be used in a function that returns a value, so the failure is added by
    // hand and 0 returned.
    ADD_FAILURE() << "no choice to press";
    return 0;
  }

  static void ExpectAsked(const AnswerRow& row, const AskedQuestion& q, const char* operation) {
    EXPECT_EQ(row.operation, operation);
    EXPECT_EQ(row.left, q.left);
    EXPECT_EQ(row.right, q.right);
    EXPECT_EQ(row.result, q.result);
    EXPECT_EQ(row.difficulty, q.difficulty);
    EXPECT_EQ(row.expected, q.answer);
    EXPECT_EQ(row.player, ProgressRecord::DEFAULT_PLAYER);
  }

  // Must stay above dir: members are initialised in declaration order, and dir takes its path from
  // temp. Both are ready when the constructor's body hands dir to the record.
  const TempFolder temp{"record"};
  const std::string dir = temp.Path();
};

const char* HiddenName(const AskedQuestion& q) {
  // No term is hidden in true/false, so q.hidden is not consulted there.
  if (q.mode == GameMode::TRUE_FALSE) return "none";
  switch (q.hidden) {
    case QuestionType::LEFT_HAND: return "left";
    case QuestionType::RIGHT_HAND: return "right";
    case QuestionType::RESULT: break;
  }
  return "result";
}

// A mode together with the text the record must hold in its mode column.
struct SingleBoxCase {
  GameMode mode;
  const char* modeName;
};

class SingleBoxRecordTest : public AnswerRecordTest, public testing::WithParamInterface<SingleBoxCase> {};

// Only addition is switched on, so the operation column is known; right, wrong, right, then the restart.
TEST_P(SingleBoxRecordTest, EachAnswerIsARowWithItsQuestionAndTheRunKeepsTheScore) {
  const GameMode mode = GetParam().mode;
  StartRun(mode, {{"Summation", 1}, {"Subtraction", 0}, {"Multiplication", 0}, {"Division", 0}});
  std::vector<AskedQuestion> asked;
  std::vector<int> given;
  std::vector<double> waited;
  const bool rights[] = {true, false, true};
  for (bool right : rights) {
    RunFor(0.5);  // a child's pause before answering
    // Question and waiting time are taken before the answer, which can replace the box.
    asked.push_back(Box().Asked());
    waited.push_back(Time::GameTime() - Box().Asked().askedAt);
    given.push_back(AnswerSingleBox(mode, right));
  }
  // Read before the restart, while the run it belongs to is still in the scene.
  const int score = Game().GetScore();
  // Restarting from the pause panel closes the run, which is why its row is expected to be marked
  // as ended.
  Press("GamePanel/PauseButton");
  Press("PausePanel/RestartButton");
  FinishReload();

  std::vector<AnswerRow> rows = record_test::Answers(File());
  ASSERT_EQ(rows.size(), 3u);
  for (size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE("answer " + std::to_string(k));
    ExpectAsked(rows[k], asked[k], "addition");
    EXPECT_EQ(rows[k].mode, GetParam().modeName);
    EXPECT_EQ(rows[k].hidden, HiddenName(asked[k]));
    EXPECT_EQ(rows[k].given, given[k]);
    EXPECT_EQ(rows[k].correct, rights[k]);
    EXPECT_FALSE(rows[k].helped);
    EXPECT_EQ(rows[k].run, 1);
    // The answer is taken in the frame after the wait: one frame more.
    EXPECT_NEAR(rows[k].seconds, waited[k] + 1.0 / 60, 1e-3) << "game time from the question to its answer";
    // Only true/false puts a result on show to be judged, so in the other mode the column must be
    // empty.
    if (mode == GameMode::TRUE_FALSE) {
      EXPECT_EQ(rows[k].shown, asked[k].shownResult);
    } else {
      EXPECT_FALSE(rows[k].shown.has_value());
    }
  }
  std::vector<record_test::RunRow> runs = record_test::Runs(File());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].mode, GetParam().modeName);
  // Keeps the comparison below from passing on two zeros.
  EXPECT_GT(score, 0);
  EXPECT_EQ(runs[0].score, score);
  EXPECT_TRUE(runs[0].ended);
  EXPECT_FALSE(runs[0].continued);
}

INSTANTIATE_TEST_SUITE_P(Modes, SingleBoxRecordTest,
                         testing::Values(SingleBoxCase{GameMode::MULTIPLE_CHOICE, "multiple_choice"},
                                         SingleBoxCase{GameMode::TRUE_FALSE, "true_false"}));

// The robot jumps to the newer, higher box; the older one below it has then fallen past unanswered.
TEST_F(AnswerRecordTest, AClassicBoxTypedRightAndOneThatFellPastAreBothRecorded) {
  StartRun(GameMode::CLASSIC, {{"Summation", 0}, {"Subtraction", 0}, {"Multiplication", 1}, {"Division", 0}});
  ASSERT_NE(WaitForBox(), nullptr);
  // Waits at most 480 frames, 8 seconds at 60 frames a second, for a second box; the assertion
  // after it reports a timeout.
  for (int i = 0; i < 60 * 8 && Game().OpenPlatforms().size() < 2; ++i) engine.RunFrame();
  ASSERT_EQ(Game().OpenPlatforms().size(), 2u);
  // The open boxes are ordered oldest first: front is the one left to fall past, back the one
  // answered.
  const AskedQuestion missed = Game().OpenPlatforms().front()->Asked();
  const AskedQuestion typed = Game().OpenPlatforms().back()->Asked();
  Type(typed.answer);
  const int score = Game().GetScore();
  // The missed box gets its row only once it has fallen past, so the file is polled for up to 300
  // frames. That also puts the typed answer's row first.
  for (int i = 0; i < 60 * 5 && record_test::Answers(File()).size() < 2; ++i) engine.RunFrame();

  std::vector<AnswerRow> rows = record_test::Answers(File());
  ASSERT_EQ(rows.size(), 2u);
  ExpectAsked(rows[0], typed, "multiplication");
  EXPECT_EQ(rows[0].mode, "classic");
  EXPECT_EQ(rows[0].hidden, HiddenName(typed));
  EXPECT_EQ(rows[0].given, typed.answer);
  EXPECT_TRUE(rows[0].correct);
  ExpectAsked(rows[1], missed, "multiplication");
  EXPECT_FALSE(rows[1].given.has_value()) << "a box that fell past was given no answer";
  EXPECT_FALSE(rows[1].correct);
  EXPECT_GT(rows[1].seconds, rows[0].seconds) << "the older box waited longer";
  EXPECT_GT(score, 0);
  EXPECT_EQ(record_test::Runs(File()).at(0).score, score);
}

TEST_F(AnswerRecordTest, TheContinuesHelpIsMarkedAndTheRunSaysItWasTaken) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  const AskedQuestion asked = Box().Asked();
  // Opens the continue panel directly, without first having to lose the run.
  Game().AskToContinue();
  Press("ContinuePanel/ContinueButton");
  RunFor(1);
  std::vector<AnswerRow> rows = record_test::Answers(File());
  // The run goes on for a second after the continue, so more rows are allowed; just the first is
  // examined.
  ASSERT_GE(rows.size(), 1u);
  // The operation is not fixed in this run, so the row's own value is passed in and that one
  // comparison cannot fail.
  ExpectAsked(rows[0], asked, rows[0].operation.c_str());
  EXPECT_TRUE(rows[0].helped);
  EXPECT_TRUE(rows[0].correct);
  EXPECT_FALSE(rows[0].given.has_value()) << "the player gave no answer: the continue did";
  EXPECT_TRUE(record_test::Runs(File()).at(0).continued);
}

}  // namespace
}  // namespace game_scene
