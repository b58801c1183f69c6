// The four multiple-choice options: distinct, one right at a random slot, plausible wrong ones, and the give-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "questions/box_scene.h"

using box_scene::BoxScene;
using box_scene::Equation;

namespace {

// Checks the four options a QuestionPlatform offers in multiple-choice mode. The tests spawn a
// box, draw questions with AskAgain or plant one by hand, and read the question text, the button
// labels and the stored values. HiddenOf and Parse recover the hidden term and the full equation
// from the text, and WrongOptions turns them into the range the wrong options must lie in,
// computed here apart from the box. Where a range holds too few numbers, the box is expected to
// ask another question.
enum class Hidden { LEFT, RIGHT, RESULT };

// Works by position: a leading question mark is the left term, a final one the result, and
// anything else counts as the right term, as in 3 - ? = 1. The text must not be empty, since
// back() is called on it.
Hidden HiddenOf(const std::string& question) {
  if (question.rfind("?", 0) == 0) return Hidden::LEFT;
  if (question.back() == '?') return Hidden::RESULT;
  return Hidden::RIGHT;
}

struct Range {
  long low;
  long high;  // included
};

// Where the wrong options come from, by operation and hidden term, for a question at difficulty d.
Range WrongOptions(CalculationType operation, int d, Hidden hidden, const Equation& e) {
  switch (operation) {
    case CalculationType::SUMMATION:
      // At difficulty 8 a hidden sum has wrong options from 3 * 8 + 2 = 26 to 7 * 8 + 1 = 57,
      // while a hidden addend has 2 to 5 * 8 + 1 = 41.
      return hidden == Hidden::RESULT ? Range{3L * d + 2, 7L * d + 1} : Range{2, 5L * d + 1};
    case CalculationType::SUBTRACTION:
      if (hidden == Hidden::LEFT) return {e.result + 1, 4L * d + 1};
      if (hidden == Hidden::RIGHT) return {2, e.left - 1};
      return {2, 4L * d + 1};
    case CalculationType::MULTIPLICATION:
      if (hidden == Hidden::RESULT) return {std::max(e.left, e.right), static_cast<long>(3.5 * d) + 2};
      return {2, 2L * d + 2};
    case CalculationType::DIVISION: break;
  }
  // For 56 / 8 = 7 this gives 7 * 6 = 42 up to 9 * 8 - 1 = 71, a band around the dividend.
  if (hidden == Hidden::LEFT) return {(e.right - 1) * (e.result - 1), (e.right + 1) * (e.result + 1) - 1};
  if (hidden == Hidden::RIGHT) return {2, static_cast<long>(0.5 * d) + 2};
  return {2, static_cast<long>(2.5 * d) + 2};
}

struct ChoiceCase {
  CalculationType operation;
  int difficulty;
};

class AnswerChoices : public BoxScene, public testing::WithParamInterface<ChoiceCase> {
 protected:
  // The four labels read back as numbers, as the game reads a tapped button.
  std::array<int, 4> LabelValues() const {
    std::array<int, 4> values{};
    for (int k = 0; k < 4; ++k) {
      size_t used = 0;
      values[k] = std::stoi(choices[k]->text, &used);
      // stoi stops at the first character that is no digit, so a used length short of the label's
      // reveals trailing text.
      EXPECT_EQ(used, choices[k]->text.size()) << "label " << k << " holds more than a number: " << choices[k]->text;
    }
    return values;
  }
};

TEST_P(AnswerChoices, FourDistinctNumbersOneRightAtAnySlotTheOthersFromTheirRange) {
  const auto [operation, d] = GetParam();
  QuestionPlatform* box = Spawn(operation, d, GameMode::MULTIPLE_CHOICE);
  Text* question = Label("Canvas/GamePanel/AnswerText");
  std::array<int, 4> rightSlotCount{};
  constexpr int DRAWS = 400;
  for (int i = 0; i < DRAWS; ++i) {
    if (i > 0) box->AskAgain();
    SCOPED_TRACE(question->text);
    std::array<int, 4> values = LabelValues();
    EXPECT_EQ(values, box->choiceButtonValues);
    EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), 4u) << "the options must differ";
    // Asserted rather than expected because the slot found next indexes rightSlotCount: with the
    // answer missing, it would be 4, one past the end.
    ASSERT_EQ(std::count(values.begin(), values.end(), box->GetAnswer()), 1);
    int slot = static_cast<int>(std::find(values.begin(), values.end(), box->GetAnswer()) - values.begin());
    ++rightSlotCount[slot];

    Equation e = box_scene::Parse(question->text, box->GetAnswer());
    Range wrong = WrongOptions(operation, d, HiddenOf(question->text), e);
    for (int k = 0; k < 4; ++k) {
      if (k == slot) continue;
      EXPECT_GE(values[k], wrong.low);
      EXPECT_LE(values[k], wrong.high);
    }
  }
  // 400 draws give about 100 per slot; the tolerance of 40 is more than four standard deviations
  // (about 8.7 each), so an even draw rarely fails.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(rightSlotCount[k], DRAWS / 4, DRAWS / 10) << "slot " << k;
}

std::vector<ChoiceCase> AllChoiceCases() {
  std::vector<ChoiceCase> cases;
  for (auto operation : {CalculationType::SUMMATION, CalculationType::SUBTRACTION, CalculationType::MULTIPLICATION,
                         CalculationType::DIVISION})
    for (int d : {1, 2, 8, 30}) cases.push_back({operation, d});
  return cases;
}

std::string ChoiceCaseName(const testing::TestParamInfo<ChoiceCase>& info) {
  return box_scene::OperationName(info.param.operation) + "AtDifficulty" + std::to_string(info.param.difficulty);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AnswerChoices, testing::ValuesIn(AllChoiceCases()), ChoiceCaseName);

TEST_F(BoxScene, AtDifficultyEightWrongSumsRunFrom26To57) {
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 8, GameMode::MULTIPLE_CHOICE);
  Text* question = Label("Canvas/GamePanel/AnswerText");
  std::set<int> wrongSums;
  for (int i = 0; i < 1500; ++i) {
    box->AskAgain();
    if (HiddenOf(question->text) != Hidden::RESULT) continue;
    for (int value : box->choiceButtonValues)
      if (value != box->GetAnswer()) wrongSums.insert(value);
  }
  ASSERT_FALSE(wrongSums.empty());
  // The set is sorted, so its first and last elements are the extremes; the exact match needs both
  // ends of the range to be drawn at least once.
  EXPECT_EQ(*wrongSums.begin(), 26);
  EXPECT_EQ(*wrongSums.rbegin(), 57);
}

TEST_F(BoxScene, OptionsThatCannotDifferGiveTheQuestionUpForANewOne) {
  // Minuend 3 with the subtrahend hidden leaves only 2 as a wrong option: no fill can succeed.
  QuestionPlatform* box = Spawn(CalculationType::SUBTRACTION, 1, GameMode::MULTIPLE_CHOICE);
  Text* question = Label("Canvas/GamePanel/AnswerText");
  for (int round = 0; round < 50; ++round) {
    question->text = "3 - ? = 1";
    box->answer = 2;
    // Three wrong options are needed and only one number is in range, so the call must replace the
    // question itself, text and answer together.
    box->GenerateChoices(static_cast<int>(QuestionType::RIGHT_HAND), 1, 3);
    EXPECT_NE(question->text, "3 - ? = 1");
    Equation e = box_scene::Parse(question->text, box->GetAnswer());
    EXPECT_EQ(e.left - e.right, e.result) << question->text;
    std::set<int> values(box->choiceButtonValues.begin(), box->choiceButtonValues.end());
    EXPECT_EQ(values.size(), 4u) << question->text;
    EXPECT_TRUE(values.count(box->GetAnswer())) << question->text;
  }
}

TEST_F(BoxScene, AHiddenDivisorIsAlwaysReplacedUpToDifficultyThree) {
  // Wrong divisors come from [2, trunc(d / 2) + 3): only 2 and 3 up to difficulty 3.
  for (int d : {1, 2, 3, 8}) {
    QuestionPlatform* box = Spawn(CalculationType::DIVISION, d, GameMode::MULTIPLE_CHOICE);
    Text* question = Label("Canvas/GamePanel/AnswerText");
    int hiddenDivisors = 0;
    Log::ClearCaptured();
    for (int i = 0; i < 300; ++i) {
      box->AskAgain();
      hiddenDivisors += HiddenOf(question->text) == Hidden::RIGHT;
    }
    // Three wrong divisors are needed. At difficulty 3 the range holds only 2 and 3, so such
    // questions are replaced; at 8 it runs from 2 to 6, enough even without the right one.
    if (d <= 3) {
      EXPECT_EQ(hiddenDivisors, 0) << "difficulty " << d;
    } else {
      EXPECT_GT(hiddenDivisors, 0) << "difficulty " << d;
    }
    EXPECT_EQ(Log::Captured().find("fit"), std::string::npos) << "a fitting question is always found: " << Log::Captured();
    Scene::Destroy(box->gameObject);
  }
}

TEST_F(BoxScene, AChoiceButtonOutsideTheFourIsRefusedWithAWarning) {
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 2, GameMode::MULTIPLE_CHOICE);
  std::array<std::string, 4> before;
  for (int k = 0; k < 4; ++k) before[k] = choices[k]->text;
  Log::ClearCaptured();
  // 4 and -1 are the nearest indices on either side of the valid 0 to 3.
  box->SetChoiceButtonText(4, 99);
  box->SetChoiceButtonText(-1, 99);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(choices[k]->text, before[k]);
  EXPECT_NE(Log::Captured().find("no choice button"), std::string::npos);
  box->SetChoiceButtonText(2, 42);
  EXPECT_EQ(choices[2]->text, "42");
}

}  // namespace
