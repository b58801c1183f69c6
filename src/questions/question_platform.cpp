// The question box: draws the arithmetic, keeps answers of boxes in play apart, fills the options, falls.
#include "questions/question_platform.h"

#include <utility>

#include <algorithm>

#include "menus/xml_parser.h"
#include "options/options_view.h"
#include "options/school_signs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/store.h"
#include "platform/text.h"
#include "run/game_host.h"
#include "store/settings_keys.h"

namespace {

// Poses one arithmetic question per box and, in the classic mode, moves the box down the screen.
// Initialize stores the mode and difficulty, finds the labels and asks. Each draw takes terms,
// either random or from a given fact, and turns them into a true/false equation or one with a
// hidden term, setting the answer, the points and the record of what was asked. Draws are repeated
// within a limit when the choices don't fit or another box has the same answer. FixedUpdate later
// reveals the answer of a box that passes the robot and removes the box at the bottom.
constexpr const char* POINTS_TEXT = "Points";  // game text: "+{n} points", by plural form
constexpr const char* BONUS_TEXT = "Bonus";    // game text: "(+{n} bonus!)", by plural form
constexpr int LASER_LABEL_ORDER = 35;  // draws the true/false equation in front of the laser
// A box that fell past the robot unanswered shows its solution in the colour every shown solution has.
constexpr Color MISSED_COLOUR{0.02f, 0.55f, 0.36f, 1};

// The game's own signs, or the school's of the menu's language when the child chose those.
const char* Sign(CalculationType operation) {
  // Read afresh for each equation, so a change of language or option shows from the next question
  // on.
  const int language = Engine::Current().GetStore().GetInt(StoreKey::LANGUAGE, 0);
  return SchoolSigns::Sign(operation, language, OptionsView::IsOn(PlayerOptions::Option::SCHOOL_SIGNS));
}

const char* OperationName(CalculationType operation) {
  switch (operation) {
    case CalculationType::SUMMATION: return "summation";
    case CalculationType::SUBTRACTION: return "subtraction";
    case CalculationType::MULTIPLICATION: return "multiplication";
    case CalculationType::DIVISION: break;
  }
  return "division";
}

// Anything that is not one of the first three operations is asked as a division.
CalculationType Normalized(CalculationType operation) {
  switch (operation) {
    case CalculationType::SUMMATION:
    case CalculationType::SUBTRACTION:
    case CalculationType::MULTIPLICATION: return operation;
    case CalculationType::DIVISION: break;
  }
  return CalculationType::DIVISION;
}

// Draws of 2 to 4 all hide the result.
QuestionType HiddenTerm(int questionType) {
  if (questionType == static_cast<int>(QuestionType::LEFT_HAND)) return QuestionType::LEFT_HAND;
  if (questionType == static_cast<int>(QuestionType::RIGHT_HAND)) return QuestionType::RIGHT_HAND;
  return QuestionType::RESULT;
}

// The question with one term replaced by "?", and the value of that term.
std::string Equation(const std::string& sign, int left, int right, int result) {
  return std::to_string(left) + sign + std::to_string(right) + " = " + std::to_string(result);
}

// The sign goes in exactly as given, with no spaces added. For 3, 4 and 7 with a "+" sign and the
// left term hidden, the result is "?+4 = 7" and 3.
std::pair<std::string, int> HideTerm(QuestionType hidden, const std::string& sign, int left, int right, int result) {
  const std::string l = std::to_string(left);
  const std::string r = std::to_string(right);
  const std::string total = std::to_string(result);
  switch (hidden) {
    case QuestionType::LEFT_HAND: return {"?" + sign + r + " = " + total, left};
    case QuestionType::RIGHT_HAND: return {l + sign + "? = " + total, right};
    case QuestionType::RESULT: break;
  }
  return {l + sign + r + " = ?", result};
}

// What the ranges of the wrong options are built from, by operation.
std::pair<int, int> ChoiceBounds(CalculationType operation, int left, int right, int result) {
  switch (operation) {
    case CalculationType::SUMMATION: return {0, 0};
    case CalculationType::SUBTRACTION: return {result, left};  // the difference and the minuend
    case CalculationType::MULTIPLICATION: return {std::max(left, right), 0};
    case CalculationType::DIVISION: break;
  }
  // For 12 divided by 4 is 3, the bounds are 3 * 2 = 6 and 5 * 4 = 20, on either side of 12. They
  // serve just when the dividend is hidden.
  return {(right - 1) * (result - 1), (right + 1) * (result + 1)};  // around the dividend
}

// The range [min, max) that the wrong options are drawn from; the answer itself may lie outside it.
std::pair<int, int> ChoiceRange(CalculationType operation, int d, QuestionType hidden, int minValue, int maxValue) {
  const int lowest = QuestionPlatform::MIN_NUMBER;
  switch (operation) {
    case CalculationType::SUMMATION:
      // At difficulty 2 this is 8 to 15.
      if (hidden == QuestionType::RESULT) return {3 * d + 2, 7 * d + 2};
      return {lowest, 5 * d + 2};
    case CalculationType::SUBTRACTION:
      if (hidden == QuestionType::LEFT_HAND) return {minValue + 1, 4 * d + 2};  // above the difference
      if (hidden == QuestionType::RIGHT_HAND) return {lowest, maxValue};        // below the minuend
      return {lowest, 4 * d + 2};
    case CalculationType::MULTIPLICATION:
      // At difficulty 2 with factors 3 and 4, the range is 4 to 9, and the answer 12 lies above
      // it.
      if (hidden == QuestionType::RESULT) return {minValue, static_cast<int>(3.5 * d) + 3};  // from the larger factor
      return {lowest, 2 * d + 3};
    case CalculationType::DIVISION: break;
  }
  if (hidden == QuestionType::LEFT_HAND) return {minValue, maxValue};
  if (hidden == QuestionType::RIGHT_HAND) return {lowest, static_cast<int>(0.5 * d) + 3};
  return {lowest, static_cast<int>(2.5 * d) + 3};
}

bool HasDuplicate(const std::array<int, 4>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    for (size_t j = i + 1; j < values.size(); ++j)
      if (values[i] == values[j]) return true;
  return false;
}

// The value a falsified true/false equation shows; the clamps keep it plausible and may make it true again.
int AlteredValue(CalculationType operation, int d, int left, int right, int result) {
  // The order of the draws is part of a seeded game: adding, dropping or swapping one changes the
  // questions that follow from the same stream.
  Random& rng = Scene::Rng();
  const int sign = rng.Coin() == 0 ? 1 : -1;  // heads adds, tails subtracts
  switch (operation) {
    case CalculationType::SUMMATION: {
      int shown = result + sign * rng.Int(1, d);
      // At difficulty 3 a sum of 5 can be lowered by 2 to 3, which becomes 5 again, the true
      // result. The caller therefore compares the values instead of relying on its coin.
      return shown <= 3 ? 5 : shown;
    }
    case CalculationType::SUBTRACTION: return std::max(result + sign * rng.Int(1, d), 2);
    case CalculationType::MULTIPLICATION: {
      int factor = rng.Coin() == 0 ? left : right;
      // For 6 times 7, factor 7 and a draw of 2 show 56 or 28.
      int shown = result + sign * rng.Int(1, 4) * factor;  // stays in the same times table
      return shown <= 3 ? 5 : shown;
    }
    case CalculationType::DIVISION: break;
  }
  return std::max(result + sign * rng.Int(1, 4), 1);
}

}  // namespace

void QuestionPlatform::Reflect(TypeBuilder<QuestionPlatform>& t) {
  t.Field("answer", &QuestionPlatform::answer)
      .Field("text", &QuestionPlatform::text)
      .Field("answerText", &QuestionPlatform::answerText)
      .Field("calculationType", &QuestionPlatform::calculationType)
      .Field("movingHorizontally", &QuestionPlatform::movingHorizontally)
      .Field("horizontalMoveCofactor", &QuestionPlatform::horizontalMoveCofactor)
      .Field("horizontalMoveTimer", &QuestionPlatform::horizontalMoveTimer)
      .Field("horizontalMoveTime", &QuestionPlatform::horizontalMoveTime)
      .Field("fallSpeed", &QuestionPlatform::fallSpeed)
      .Field("robot", &QuestionPlatform::robot)
      .Field("points", &QuestionPlatform::points)
      .Field("pointsText", &QuestionPlatform::pointsText)
      .Field("difficulty", &QuestionPlatform::difficulty)
      .Field("gameManager", &QuestionPlatform::gameManager)
      .Field("gameMode", &QuestionPlatform::gameMode)
      .Field("choiceButtonTexts", &QuestionPlatform::choiceButtonTexts)
      .Field("choiceButtonValues", &QuestionPlatform::choiceButtonValues);
  t.Method("AskSummation", &QuestionPlatform::AskSummation)
      .Method("AskSubtraction", &QuestionPlatform::AskSubtraction)
      .Method("AskMultiplication", &QuestionPlatform::AskMultiplication)
      .Method("AskDivision", &QuestionPlatform::AskDivision)
      .Method("CheckAndAskIfSameAnswer", &QuestionPlatform::CheckAndAskIfSameAnswer)
      .Method("AskAgain", &QuestionPlatform::AskAgain)
      .Method("RevealAnswer", &QuestionPlatform::RevealAnswer);
}

void QuestionPlatform::Initialize(int difficulty, CalculationType calculationType, GameHost* gameManager,
                                  GameMode gameMode) {
  this->gameManager = gameManager;
  this->gameMode = gameMode;
  this->calculationType = calculationType;

  // The width is checked first to avoid dividing by zero. A screen of 1080 by 2340 has a ratio of
  // about 2.17 and counts as tall.
  const bool tallScreen = Screen::Width() > 0 && static_cast<float>(Screen::Height()) / Screen::Width() > 2;
  horizontalMoveTime = tallScreen ? Scene::Rng().Float(0.35f, 0.41f) : Scene::Rng().Float(0.33f, 0.43f);
  // Boxes left of the centre drift right and the others left, so each starts towards the middle.
  horizontalMoveCofactor = gameObject->Position().x < 0 ? 1.0f : -1.0f;

  if (difficulty < 1) {
    LOG_WARNING(LogCategory::Questions, "difficulty %d is below 1; asking at difficulty 1", difficulty);
    difficulty = 1;
  }
  this->difficulty = difficulty;

  // Outside a run (a box tested on its own) the choice labels are handed to the box directly.
  if (gameManager) choiceButtonTexts = gameManager->GetChoiceButtonsTexts();
  choiceButtonValues = {};

  text = Require<Text>(*this, "Text");
  pointsText = Require<Text>(*this, "PointsText");
  answerText = RequireAt<Text>(*this, "Canvas/GamePanel/AnswerText");
  if (gameMode == GameMode::TRUE_FALSE) {
    // The true/false equation is shown on the laser, so this replaces the label found above. All
    // later writes to text go there.
    text = RequireAt<Text>(*this, "Laser/QuestionText");
    text->sortingOrder = LASER_LABEL_ORDER;
  }
  robot = RequireFound(*this, "Robot");

  // Has to come last: posing a question uses the mode, difficulty, operation and labels set above.
  AskAgain();
}

// These four accept an answer another box already has; CheckAndAskIfSameAnswer can be called
// afterwards to redraw in that case.
void QuestionPlatform::AskSummation() { AskUntilFits(CalculationType::SUMMATION, false); }
void QuestionPlatform::AskSubtraction() { AskUntilFits(CalculationType::SUBTRACTION, false); }
void QuestionPlatform::AskMultiplication() { AskUntilFits(CalculationType::MULTIPLICATION, false); }
void QuestionPlatform::AskDivision() { AskUntilFits(CalculationType::DIVISION, false); }

void QuestionPlatform::CheckAndAskIfSameAnswer() {
  if (SameAnswerAsAnotherBox()) AskAgain();
}

// Redraws with the box's own calculationType, whichever operation was asked last.
void QuestionPlatform::AskAgain() { AskUntilFits(calculationType, true); }

// Rejection by redrawing, in a bounded loop: at the lowest difficulty a few boxes can use up every answer.
void QuestionPlatform::AskUntilFits(CalculationType operation, bool avoidSameAnswer) {
  for (int draw = 0; draw < MAX_QUESTION_DRAWS; ++draw) {
    const bool choicesFit = PoseQuestion(operation);
    // Leaving the loop keeps the question just posed, since PoseQuestion has already written it to
    // the box. The same holds when the draws run out: the last question stays, even with a shared
    // answer.
    if (choicesFit && !(avoidSameAnswer && SameAnswerAsAnotherBox())) break;
    if (draw + 1 == MAX_QUESTION_DRAWS)
      LOG_WARNING(LogCategory::Questions, "no %s question at difficulty %d fit in %d draws; keeping answer %d",
                  OperationName(Normalized(operation)), difficulty, MAX_QUESTION_DRAWS, answer);
  }
  // Set after the loop, so the time counts from the question that was kept.
  asked.askedAt = Time::GameTime();
}

// Both posing methods must set answer before calling this, as it is copied into the record here.
// The result and the shown result are kept apart because a falsified equation shows a different
// one.
void QuestionPlatform::Remember(CalculationType operation, const Terms& terms, QuestionType hidden, int shownResult,
                                bool hasHiddenTerm) {
  static unsigned long questionsAsked = 0;  // across boxes, so the newest question can be told apart
  shown = {operation, terms.left, terms.right, shownResult, hasHiddenTerm, hidden};
  // Counts each posed draw, rejected ones included, so numbers may have gaps but a later question
  // has a higher one.
  askedNumber = ++questionsAsked;
  asked.mode = gameMode;
  asked.operation = operation;
  asked.left = terms.left;
  asked.right = terms.right;
  asked.result = terms.result;
  asked.hidden = hidden;
  asked.shownResult = shownResult;
  asked.difficulty = difficulty;
  asked.answer = answer;
}

bool QuestionPlatform::PoseQuestion(CalculationType operation) {
  // Done before anything else, so the terms, sign, choices and record all agree on the operation.
  operation = Normalized(operation);
  const Terms terms = TermsToAsk(operation);
  if (gameMode == GameMode::TRUE_FALSE) {
    PoseTrueFalse(operation, terms);
    // There are no choices to fill in this mode, so the question can't fail to fit.
    return true;
  }
  return PoseHiddenTerm(operation, terms);
}

// Tells whether DrawTerms could have drawn these numbers at this difficulty. The limits repeat
// those in DrawTerms, so change both together.
bool QuestionPlatform::CanAsk(const Fact& fact, int difficulty) {
  // The same lower limit of 1 that Initialize applies.
  const int d = std::max(difficulty, 1);
  auto within = [](int value, int below) { return value >= MIN_NUMBER && value < below; };
  switch (fact.operation) {
    case CalculationType::SUMMATION: return within(fact.left, 5 * d + 2) && within(fact.right, 5 * d + 2);
    case CalculationType::SUBTRACTION:
      return fact.left >= fact.right && within(fact.left, 4 * d + 2) && within(fact.right, 4 * d + 2);
    case CalculationType::MULTIPLICATION: {
      // The product is cut to a whole number before 3 is added: at difficulty 3, 4.5 becomes 4 and
      // the factors stay below 7.
      const int below = static_cast<int>(1.5 * d) + 3;
      return within(fact.left, below) && within(fact.right, below);
    }
    case CalculationType::DIVISION: break;
  }
  // A division fact is held to the limits of divisor and quotient, not of the dividend.
  return within(fact.left, d + 3) && within(fact.right, d + 3);
}

// Poses the given fact if it can. A fact out of range returns false and leaves the current
// question as it is; one that never fits also returns false, but the box then holds a newly drawn
// question.
bool QuestionPlatform::AskFact(const Fact& fact) {
  if (!CanAsk(fact, difficulty)) return false;
  // Makes TermsToAsk return this fact's terms. The pointer refers to the caller's object, so it
  // must be cleared before this method returns.
  factToAsk = &fact;
  bool fits = false;
  // Drawing again helps although the terms are fixed: the hidden term, the choices or the
  // falsified value may come out differently and give another answer.
  for (int draw = 0; draw < MAX_QUESTION_DRAWS && !fits; ++draw)
    fits = PoseQuestion(fact.operation) && !SameAnswerAsAnotherBox();
  // Cleared before AskAgain, which would otherwise try the same fact again.
  factToAsk = nullptr;
  if (fits) {
    asked.askedAt = Time::GameTime();
    return true;
  }
  AskAgain();
  return false;
}

QuestionPlatform::Terms QuestionPlatform::TermsToAsk(CalculationType operation) const {
  if (!factToAsk) return DrawTerms(operation);
  const FactEquation equation = EquationOf(*factToAsk);
  return {equation.left, equation.right, equation.result};
}

QuestionPlatform::Terms QuestionPlatform::DrawTerms(CalculationType operation) const {
  Random& rng = Scene::Rng();
  const int d = difficulty;
  switch (operation) {
    case CalculationType::SUMMATION: {
      int x = rng.Int(MIN_NUMBER, 5 * d + 2);
      int y = rng.Int(MIN_NUMBER, 5 * d + 2);
      return {x, y, x + y};
    }
    case CalculationType::SUBTRACTION: {
      int x = rng.Int(MIN_NUMBER, 4 * d + 2);
      int y = rng.Int(MIN_NUMBER, 4 * d + 2);
      // The larger number goes first, so the difference is never negative.
      return {std::max(x, y), std::min(x, y), std::max(x, y) - std::min(x, y)};
    }
    case CalculationType::MULTIPLICATION: {
      int x = rng.Int(MIN_NUMBER, static_cast<int>(1.5 * d) + 3);
      int y = rng.Int(MIN_NUMBER, static_cast<int>(1.5 * d) + 3);
      return {x, y, x * y};
    }
    case CalculationType::DIVISION: break;
  }
  // Built from the product, so a division never leaves a remainder.
  int divisor = rng.Int(MIN_NUMBER, d + 3);
  // Both are below difficulty + 3: at difficulty 2 the largest dividend is 4 * 4 = 16.
  int quotient = rng.Int(MIN_NUMBER, d + 3);
  return {divisor * quotient, divisor, quotient};
}

void QuestionPlatform::PoseTrueFalse(CalculationType operation, const Terms& terms) {
  const bool falsify = Scene::Rng().Coin() == 0;
  const int shown = falsify ? AlteredValue(operation, difficulty, terms.left, terms.right, terms.result) : terms.result;
  // In this mode the answer is 1 for true and -1 for false, decided by what is shown.
  answer = shown == terms.result ? 1 : -1;
  Remember(operation, terms, QuestionType::RESULT, shown, false);
  solvedQuestion = Equation(Sign(operation), terms.left, terms.right, terms.result);
  text->text = Equation(Sign(operation), terms.left, terms.right, shown);
  points = difficulty;
}

bool QuestionPlatform::PoseHiddenTerm(CalculationType operation, const Terms& terms) {
  // Gives 0 to 4, and three of these five values hide the result.
  const int questionType = Scene::Rng().Int(0, 5);
  auto [question, hiddenValue] = HideTerm(HiddenTerm(questionType), Sign(operation), terms.left, terms.right, terms.result);
  answer = hiddenValue;
  Remember(operation, terms, HiddenTerm(questionType), terms.result, true);
  solvedQuestion = Equation(Sign(operation), terms.left, terms.right, terms.result);
  if (gameMode != GameMode::MULTIPLE_CHOICE) {
    text->text = question;
    // The points follow the largest number of the equation: 12 divided by 3 is worth 12 whichever
    // term is hidden, while 5 + 4 with the 5 hidden is worth 5.
    const bool worthTheMinuendOrDividend =
        operation == CalculationType::SUBTRACTION || operation == CalculationType::DIVISION;
    points = worthTheMinuendOrDividend ? terms.left : answer;
    return true;
  }
  // With multiple choice the question goes to the panel's label, and the points depend on
  // difficulty alone.
  answerText->text = question;
  points = 2 * difficulty;
  auto [minValue, maxValue] = ChoiceBounds(operation, terms.left, terms.right, terms.result);
  // Needs answer to be set already, as it is placed among the choices.
  return FillChoices(operation, questionType, minValue, maxValue);
}

void QuestionPlatform::GenerateChoices(int questionType, int minValue, int maxValue) {
  if (!FillChoices(Normalized(calculationType), questionType, minValue, maxValue)) AskAgain();
}

bool QuestionPlatform::FillChoices(CalculationType operation, int questionType, int minValue, int maxValue) {
  const auto [low, high] = ChoiceRange(operation, difficulty, HiddenTerm(questionType), minValue, maxValue);
  Random& rng = Scene::Rng();
  int attempts = 0;
  while (true) {
    // All four values are drawn first and one is then overwritten with the answer, so the answer's
    // place is random too.
    for (int& value : choiceButtonValues) value = rng.Int(low, high);
    choiceButtonValues[rng.Int(0, 4)] = answer;
    // The answer is part of this check, so a wrong option can't equal it. A range with too few
    // different values would never pass, hence the limit.
    if (!HasDuplicate(choiceButtonValues) || attempts >= MAX_CHOICE_ATTEMPTS) break;
    ++attempts;
  }
  // The labels are written even when the question is given up; the next draw overwrites them.
  for (int k = 0; k < 4; ++k) SetChoiceButtonText(k, choiceButtonValues[k]);
  // Reaching the limit gives the question up even when the last attempt happened to fit.
  return attempts < MAX_CHOICE_ATTEMPTS;
}

void QuestionPlatform::SetChoiceButtonText(int choiceIndex, int value) {
  // Outside a run there may be fewer labels than choices, so the index is checked against the list
  // itself.
  if (choiceIndex < 0 || choiceIndex >= static_cast<int>(choiceButtonTexts.size())) {
    LOG_WARNING(LogCategory::Questions, "there is no choice button %d", choiceIndex);
    return;
  }
  choiceButtonTexts[choiceIndex]->text = std::to_string(value);
}

// Looks at all boxes in the scene, those no longer open included. This box is left out, as it
// would match itself.
bool QuestionPlatform::SameAnswerAsAnotherBox() const {
  for (const QuestionPlatform* box : Scene::FindObjectsOfType<QuestionPlatform>())
    if (box != this && box->answer == answer) return true;
  return false;
}

void QuestionPlatform::RevealAnswer() {
  const std::string value = std::to_string(answer);
  std::string& shown = text->text;
  // Goes on after the inserted number. Once the question mark is gone further calls change
  // nothing, which matters because FixedUpdate calls this at each step below the robot.
  for (size_t at = shown.find('?'); at != std::string::npos; at = shown.find('?', at + value.size()))
    shown.replace(at, 1, value);
}

void QuestionPlatform::ShowPoints(int base, int bonus) { pointsText->text = PointsText(base, bonus); }

std::string QuestionPlatform::GetPointsWithCombo(int base, int bonus) const { return PointsText(base, bonus); }

// Joins the points and, when it is above zero, the bonus, each in the plural form for its own
// number. With texts like those noted above, 12 and 3 give "+12 points (+3 bonus!)".
std::string QuestionPlatform::PointsText(int base, int bonus) const {
  // A box asked outside a run has no run to take the language from: its points are shown as a bare number.
  GameHost* manager = gameManager.get();
  if (!manager) return "+" + std::to_string(base);
  const XMLParser* parser = manager->GameTexts();
  std::string out = parser->GameTextFor(POINTS_TEXT, base);
  if (bonus > 0) out += " " + parser->GameTextFor(BONUS_TEXT, bonus);
  return out;
}

void QuestionPlatform::FixedUpdate() {
  // In the other modes the box doesn't move here, and neither falls past the robot nor is
  // destroyed by this method.
  if (gameMode != GameMode::CLASSIC) return;
  const float dt = Time::DeltaTime();
  Vector3 position = gameObject->Position();
  if (movingHorizontally) {
    position.x += dt * HORIZONTAL_SPEED * horizontalMoveCofactor;
    // Checked after the move and before the timer advances, so the step that ends the drift still
    // moves the box sideways. From then on it falls straight down.
    if (horizontalMoveTimer > horizontalMoveTime) movingHorizontally = false;
    horizontalMoveTimer += dt;
  }
  position.y -= dt * fallSpeed * fallSpeedFactor;
  gameObject->SetPosition(position);

  if (position.y < robot->Position().y) {
    // Must be asked before LeaveOpenList. Being on the list is what marks the box as unanswered,
    // and leaving it keeps the next step from recording the same miss again.
    if (IsOpen()) {
      text->color = MISSED_COLOUR;
      gameManager->RecordMissedQuestion(*this);  // open means it is on a run's list
    }
    RevealAnswer();
    LeaveOpenList();
  }
  if (position.y < DESTROY_HEIGHT) {
    LeaveOpenList();
    Scene::Destroy(gameObject);
  }
}

// Open means that the run still lists this box.
bool QuestionPlatform::IsOpen() {
  GameHost* manager = gameManager.get();
  if (!manager) return false;  // outside a run no box is on a list
  for (const Ref<QuestionPlatform>& open : manager->OpenPlatforms())
    if (open.get() == this) return true;
  return false;
}

// Passes this box to the run, which keeps the list. FixedUpdate may call it several times for one
// box, at each step below the robot and again before destroying it.
void QuestionPlatform::LeaveOpenList() {
  if (GameHost* manager = gameManager.get()) manager->DeletePlatformFromList(this);  // outside a run: no list
}
