// The questions a box asks: operand ranges, the hidden term, the answer, points per mode, true/false equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/log.h"
#include "questions/box_scene.h"

using box_scene::BoxScene;
using box_scene::Equation;

namespace {

// Asks many random questions and checks their labels against the rules written out again here.
// Each label is parsed back into an equation, with the box's answer in place of a question mark,
// and tested for its sign, arithmetic, operand range and points. For true/false questions the true
// result is recomputed from the shown operands, and the shown result must be one that the
// falsifying rules allow. Since the draws are random, shares are compared with margins, and rare
// values are demanded only where the draws suffice.
constexpr int DRAWS = 400;

struct OperationRule {
  CalculationType operation;
  const char* sign;
};
constexpr std::array<OperationRule, 4> OPERATIONS{{{CalculationType::SUMMATION, "+"},
                                                   {CalculationType::SUBTRACTION, "-"},
                                                   {CalculationType::MULTIPLICATION, "x"},
                                                   {CalculationType::DIVISION, "\u00F7"}}};
constexpr std::array<int, 4> DIFFICULTIES{1, 2, 8, 30};

// The largest operand drawn at difficulty d (the divisor and the quotient for a division).
int LargestOperand(CalculationType operation, int d) {
  switch (operation) {
    case CalculationType::SUMMATION: return 5 * d + 1;
    case CalculationType::SUBTRACTION: return 4 * d + 1;
    // The cast drops the fraction before 2 is added: difficulty 1 gives 1 + 2 = 3, and difficulty
    // 8 gives 14.
    case CalculationType::MULTIPLICATION: return static_cast<int>(1.5 * d) + 2;
    case CalculationType::DIVISION: break;
  }
  return d + 2;
}

// The two drawn operands of an equation; checks that the equation holds.
std::pair<long, long> Operands(CalculationType operation, const Equation& e) {
  switch (operation) {
    case CalculationType::SUMMATION: EXPECT_EQ(e.left + e.right, e.result); return {e.left, e.right};
    case CalculationType::SUBTRACTION:
      EXPECT_GE(e.left, e.right) << "the minuend comes first";
      EXPECT_EQ(e.left - e.right, e.result);
      return {e.left, e.right};
    case CalculationType::MULTIPLICATION: EXPECT_EQ(e.left * e.right, e.result); return {e.left, e.right};
    case CalculationType::DIVISION: break;
  }
  // The drawn numbers are the divisor and the quotient, and the dividend is their product. For 12
  // and 3 with result 4 this returns 3 and 4, so the range check does not apply to the 12.
  EXPECT_EQ(e.right * e.result, e.left) << "a division never leaves a remainder";
  return {e.right, e.result};
}

// A subtraction or division earns its first term whichever term is hidden, so "9 - 4 = ?" earns 9.
// The other two earn the hidden term, so "? + 4 = 9" earns 5.
int ClassicPoints(CalculationType operation, const Equation& e, int answer) {
  bool minuendOrDividend = operation == CalculationType::SUBTRACTION || operation == CalculationType::DIVISION;
  return minuendOrDividend ? static_cast<int>(e.left) : answer;
}

struct QuestionCase {
  OperationRule rule;
  int difficulty;
  GameMode mode;
};

// Test names must be unique and made of letters and digits, so the operation is spelled out
// instead of using its sign, as in SumAtDifficulty8Classic.
std::string CaseName(const testing::TestParamInfo<QuestionCase>& info) {
  return box_scene::OperationName(info.param.rule.operation) + "AtDifficulty" + std::to_string(info.param.difficulty) +
         (info.param.mode == GameMode::CLASSIC ? "Classic" : "MultipleChoice");
}

std::vector<QuestionCase> AllQuestionCases() {
  std::vector<QuestionCase> cases;
  for (auto rule : OPERATIONS)
    for (int d : DIFFICULTIES)
      for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE}) cases.push_back({rule, d, mode});
  return cases;
}

class HiddenTermQuestions : public BoxScene, public testing::WithParamInterface<QuestionCase> {};

TEST_P(HiddenTermQuestions, HideOneTermOfACorrectEquationInRangeAndScoreByMode) {
  const auto [rule, d, mode] = GetParam();
  QuestionPlatform* box = Spawn(rule.operation, d, mode);
  Text* label = mode == GameMode::CLASSIC ? box->text.get() : Label("Canvas/GamePanel/AnswerText");
  ASSERT_NE(label, nullptr);

  const long largest = LargestOperand(rule.operation, d);
  // The lowest starts above any operand and the highest below, so the first draw replaces both.
  long lowestSeen = 1L << 30, highestSeen = 0;
  int resultHidden = 0;
  bool equalOperandsSeen = false;
  for (int i = 0; i < DRAWS; ++i) {
    // Spawn has already asked the first question, so it is checked too before any new one is
    // asked.
    if (i > 0) box->AskAgain();
    SCOPED_TRACE(label->text);
    ASSERT_EQ(box_scene::QuestionMarks(label->text), 1);
    Equation e = box_scene::Parse(label->text, box->GetAnswer());
    EXPECT_EQ(e.sign, rule.sign);
    auto [a, b] = Operands(rule.operation, e);
    for (long operand : {a, b}) {
      EXPECT_GE(operand, QuestionPlatform::MIN_NUMBER);
      EXPECT_LE(operand, largest);
      lowestSeen = std::min(lowestSeen, operand);
      highestSeen = std::max(highestSeen, operand);
    }
    equalOperandsSeen |= a == b;
    // The result is the last word of the label, so a final question mark means that the result is
    // the hidden term.
    resultHidden += label->text.substr(label->text.size() - 1) == "?";
    int expectedPoints = mode == GameMode::CLASSIC ? ClassicPoints(rule.operation, e, box->GetAnswer()) : 2 * d;
    EXPECT_EQ(box->GetPoints(), expectedPoints);
  }
  // At difficulty 8 the widest range ends at 41, and 400 draws give 800 operands, enough to meet
  // both ends. At difficulty 30 a sum's operands reach 151, where an end could be missed by
  // chance.
  if (d <= 8) {
    EXPECT_EQ(lowestSeen, QuestionPlatform::MIN_NUMBER);
    EXPECT_EQ(highestSeen, largest);
  }
  // Two equal operands are common only in small ranges, so they are demanded only here.
  if (d <= 2) {
    EXPECT_TRUE(equalOperandsSeen);
  }
  // Over 400 draws a share of 0.6 has a standard deviation of about 0.025, so the margin of 0.08
  // is more than three of them.
  if (mode == GameMode::CLASSIC) {
    // Three hidden terms in five are the result.
    EXPECT_NEAR(resultHidden / static_cast<double>(DRAWS), 0.6, 0.08);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, HiddenTermQuestions, testing::ValuesIn(AllQuestionCases()), CaseName);

TEST_F(BoxScene, ClassicQuestionsGoOnTheBoxAndMultipleChoiceOnTheAnswerLabel) {
  QuestionPlatform* classic = Spawn(CalculationType::SUMMATION, 3);
  EXPECT_EQ(box_scene::QuestionMarks(Shown(*classic)), 1);
  EXPECT_EQ(classic->text->gameObject->Parent(), classic->gameObject);
  // Checked before the multiple choice box is spawned, since that box writes its question to this
  // label.
  EXPECT_EQ(Label("Canvas/GamePanel/AnswerText")->text, "");

  QuestionPlatform* choice = Spawn(CalculationType::SUMMATION, 3, GameMode::MULTIPLE_CHOICE);
  EXPECT_EQ(box_scene::QuestionMarks(Label("Canvas/GamePanel/AnswerText")->text), 1);
  EXPECT_EQ(Shown(*choice), "");
}

TEST_F(BoxScene, EachAskAsksItsOwnOperationWhateverTheBoxWasMadeFor) {
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 4);
  using Ask = void (QuestionPlatform::*)();
  // Summation comes last, so the box also has to return to its first operation after the others.
  const std::pair<Ask, const char*> asks[] = {{&QuestionPlatform::AskSubtraction, "-"},
                                              {&QuestionPlatform::AskMultiplication, "x"},
                                              {&QuestionPlatform::AskDivision, "\u00F7"},
                                              {&QuestionPlatform::AskSummation, "+"}};
  for (auto [ask, sign] : asks) {
    (box->*ask)();
    EXPECT_EQ(box_scene::Parse(Shown(*box), box->GetAnswer()).sign, sign) << Shown(*box);
  }
}

TEST_F(BoxScene, ADifficultyBelowOneIsAskedAtOneWithAWarning) {
  for (int low : {0, -3}) {
    // Emptied for each value, so the warning found below comes from this spawn.
    Log::ClearCaptured();
    QuestionPlatform* box = Spawn(CalculationType::MULTIPLICATION, low);
    EXPECT_EQ(box->difficulty, 1);
    EXPECT_NE(Log::Captured().find("below 1"), std::string::npos) << Log::Captured();
    for (int i = 0; i < 50; ++i) {
      box->AskAgain();
      Equation e = box_scene::Parse(Shown(*box), box->GetAnswer());
      // Difficulty 1 allows factors up to 1 + 2 = 3. The product is left out because it may be
      // larger.
      EXPECT_LE(std::max(e.left, e.right), 3) << Shown(*box);
    }
    Scene::Destroy(box->gameObject);
  }
}

// ---- true or false ----

// Every value a true/false equation may show: the true one, or the true one moved and clamped.
std::set<long> PossibleShownValues(CalculationType operation, int d, const Equation& truth) {
  // The true value is always possible, as the equation may be left alone or a clamp may lead back
  // to it.
  std::set<long> shown{truth.result};
  for (int sign : {1, -1}) {
    switch (operation) {
      case CalculationType::SUMMATION:
        // The upper end is excluded: difficulty 8 gives offsets 1 to 7, and difficulties 1 and 2
        // both give just 1.
        for (int offset = 1; offset < std::max(d, 2); ++offset) {
          long v = truth.result + sign * offset;
          // A value of 3 or less becomes 5 and not the nearest allowed value, so a sum of 4
          // lowered by 1 is shown as 5.
          shown.insert(v <= 3 ? 5 : v);
        }
        break;
      case CalculationType::SUBTRACTION:
        for (int offset = 1; offset < std::max(d, 2); ++offset) shown.insert(std::max(truth.result + sign * offset, 2L));
        break;
      case CalculationType::MULTIPLICATION:
        // A product is moved by one to three times either factor. For 3 x 4 = 12, the factor 3
        // gives 15, 18 and 21 upwards, and 9, 6 and 3 downwards, where the 3 is then shown as 5.
        for (long factor : {truth.left, truth.right})
          for (int k = 1; k <= 3; ++k) {
            long v = truth.result + sign * k * factor;
            shown.insert(v <= 3 ? 5 : v);
          }
        break;
      case CalculationType::DIVISION:
        // A quotient moves by 1 to 3 at every difficulty and never goes below 1.
        for (int offset = 1; offset <= 3; ++offset) shown.insert(std::max(truth.result + sign * offset, 1L));
        break;
    }
  }
  return shown;
}

Equation TrueEquation(CalculationType operation, const Equation& shown) {
  Equation truth = shown;
  switch (operation) {
    case CalculationType::SUMMATION: truth.result = shown.left + shown.right; break;
    case CalculationType::SUBTRACTION: truth.result = shown.left - shown.right; break;
    case CalculationType::MULTIPLICATION: truth.result = shown.left * shown.right; break;
    // Integer division would hide a remainder, but Operands multiplies back: 7 by 2 gives 3, and 2
    // * 3 is not 7, so the check fails.
    case CalculationType::DIVISION: truth.result = shown.left / shown.right; break;
  }
  return truth;
}

struct TrueFalseCase {
  OperationRule rule;
  int difficulty;
};

class TrueFalseQuestions : public BoxScene, public testing::WithParamInterface<TrueFalseCase> {};

TEST_P(TrueFalseQuestions, ShowAWholeEquationOnTheLaserJudgedByItsValue) {
  const auto [rule, d] = GetParam();
  QuestionPlatform* box = Spawn(rule.operation, d, GameMode::TRUE_FALSE);
  Text* laserLabel = Label("Laser/QuestionText");
  ASSERT_EQ(box->text.get(), laserLabel);
  EXPECT_EQ(laserLabel->sortingOrder, 35);

  int trueOnes = 0;
  for (int i = 0; i < DRAWS; ++i) {
    if (i > 0) box->AskAgain();
    SCOPED_TRACE(laserLabel->text);
    ASSERT_EQ(box_scene::QuestionMarks(laserLabel->text), 0);
    Equation shown = box_scene::Parse(laserLabel->text, 0);
    EXPECT_EQ(shown.sign, rule.sign);
    Equation truth = TrueEquation(rule.operation, shown);
    // The recomputed equation is checked rather than the shown one, whose result may be false on
    // purpose.
    auto [a, b] = Operands(rule.operation, truth);
    EXPECT_LE(std::max(a, b), LargestOperand(rule.operation, d));
    EXPECT_GE(std::min(a, b), QuestionPlatform::MIN_NUMBER);
    EXPECT_TRUE(PossibleShownValues(rule.operation, d, truth).count(shown.result));
    // The verdict follows the value shown, so a falsified equation that a clamp made true again
    // must be judged true.
    EXPECT_EQ(box->GetAnswer(), shown.result == truth.result ? 1 : -1);
    EXPECT_EQ(box->GetPoints(), d);
    trueOnes += box->GetAnswer() == 1;
  }
  // Half are left true by the coin, and a clamp can turn a falsified one true again.
  EXPECT_GT(trueOnes, DRAWS * 0.42);
  // The bounds are 168 and 300 of 400. There is more room above one half because clamps can only
  // add true equations.
  EXPECT_LT(trueOnes, DRAWS * 0.75);
}

std::vector<TrueFalseCase> AllTrueFalseCases() {
  std::vector<TrueFalseCase> cases;
  for (auto rule : OPERATIONS)
    for (int d : DIFFICULTIES) cases.push_back({rule, d});
  return cases;
}

std::string TrueFalseCaseName(const testing::TestParamInfo<TrueFalseCase>& info) {
  return box_scene::OperationName(info.param.rule.operation) + "AtDifficulty" + std::to_string(info.param.difficulty);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, TrueFalseQuestions, testing::ValuesIn(AllTrueFalseCases()),
                         TrueFalseCaseName);

// How often each shown equation came up, by its label, with the box's verdict.
std::map<std::string, std::set<int>> Verdicts(QuestionPlatform& box, int draws) {
  // Keeps a set of verdicts for each label, so an equation judged both ways would show up with two
  // entries.
  std::map<std::string, std::set<int>> seen;
  for (int i = 0; i < draws; ++i) {
    box.AskAgain();
    seen[box.text->text].insert(box.GetAnswer());
  }
  return seen;
}

TEST_F(BoxScene, TrueFalseClampsAtTheLowestDifficulty) {
  struct Row {
    CalculationType operation;
    const char* label;
    int verdict;
  };
  const Row rows[] = {
      {CalculationType::MULTIPLICATION, "2 x 2 = 5", -1},  // 4 - 2 = 2 is clamped to 5
      {CalculationType::DIVISION, "6 \u00F7 3 = 1", -1},   // 2 - 3 is clamped to 1
      {CalculationType::SUBTRACTION, "4 - 2 = 2", 1},      // true, or 2 - 1 = 1 clamped back to 2
      {CalculationType::SUMMATION, "2 + 2 = 5", -1},       // 4 - 1 = 3 is clamped to 5
  };
  for (const Row& row : rows) {
    QuestionPlatform* box = Spawn(row.operation, 1, GameMode::TRUE_FALSE);
    // With 3000 draws at difficulty 1, the few possible labels come up often enough for the row's
    // label to be expected among them.
    auto seen = Verdicts(*box, 3000);
    // Comes before the lookup with brackets, which would add an empty entry for a missing label.
    ASSERT_TRUE(seen.count(row.label)) << row.label;
    EXPECT_EQ(seen[row.label], std::set<int>{row.verdict}) << row.label;
    // The empty offset range [1, 1) means every falsified sum or difference is off by exactly 1 or clamped.
    for (auto& [label, verdicts] : seen) {
      Equation shown = box_scene::Parse(label, 0);
      long truth = TrueEquation(row.operation, shown).result;
      const long clamped = row.operation == CalculationType::SUMMATION ? 5 : 2;
      bool offsetOne = row.operation == CalculationType::SUMMATION || row.operation == CalculationType::SUBTRACTION;
      // Clamped values are skipped because they can be further off: 3 - 3 moved to 1 or -1 is
      // shown as 2, which is two away from the truth.
      if (offsetOne && shown.result != clamped) {
        EXPECT_LE(std::labs(shown.result - truth), 1) << label;
      }
    }
    Scene::Destroy(box->gameObject);
  }
}

TEST_F(BoxScene, AClampThatRestoresTheTrueValueMakesTheEquationTrue) {
  // At difficulty 1 a difference of 2 is shown as 2 when left true (half the time) and also when falsified
  // downwards (2 - 1 = 1, clamped to 2): three times in four in all.
  QuestionPlatform* box = Spawn(CalculationType::SUBTRACTION, 1, GameMode::TRUE_FALSE);
  int differencesOfTwo = 0, shownTrue = 0;
  for (int i = 0; i < 6000; ++i) {
    box->AskAgain();
    Equation shown = box_scene::Parse(Shown(*box), 0);
    // Other differences are passed over, so the share below is taken only over the case whose
    // chances were worked out above.
    if (shown.left - shown.right != 2) continue;
    ++differencesOfTwo;
    shownTrue += box->GetAnswer() == 1;
  }
  // Makes sure that the sample is large enough: with 800 cases a share of 0.75 has a standard
  // deviation of about 0.015, well inside the margin of 0.05.
  ASSERT_GT(differencesOfTwo, 800);
  EXPECT_NEAR(shownTrue / static_cast<double>(differencesOfTwo), 0.75, 0.05);
}

}  // namespace
