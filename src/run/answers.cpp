// The player's answers in the three modes: the number pad, the four choices and the true/false taps.
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "options/options_view.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "presentation/floating_text.h"
#include "presentation/sound_manager.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "robot/robot.h"
#include "run/game_manager.h"

namespace {

constexpr size_t MAX_TYPED_DIGITS = 9;
constexpr float LASER_DOWN_FORCED_CHOICE = -1.5f;  // world units; negative moves away from the robot
constexpr float LASER_DOWN_RIGHT_CHOICE = -0.5f;
constexpr float LASER_UP_WRONG_CHOICE = 1.25f;
constexpr float LASER_DOWN_RIGHT_TRUE_FALSE = -0.05f;
constexpr float LASER_UP_WRONG_TRUE_FALSE = 1;
constexpr float LASER_DOWN_TRUE_FALSE_CONTINUE = -3;
// Where a solution appears after a wrong answer: over the robot on its seat (under the board the laser may
// stand), or just above the laser's equation.
constexpr Vector3 ABOVE_HEAD{0, 0.95f, 0};
constexpr Vector3 ABOVE_LASER{0, 0.65f, 0};

// A label's whole text as a decimal number ("05" is 5); nothing for empty or non-numeric text.
std::optional<int> ReadNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

bool IsDigit(const std::string& input) { return input.size() == 1 && input[0] >= '0' && input[0] <= '9'; }

}  // namespace

void GameManager::PressNumber(std::string input) {
  if (!IsDigit(input)) {
    LOG_WARNING(LogCategory::Run, "number key sent \"%s\", not a digit; ignored", input.c_str());
    return;
  }
  answerText->text += input;
  soundManager->PlayNumberSound(input[0] - '0');
  CheckClassicAnswers();
}

void GameManager::ClickDeleteButton() {
  answerText->text.clear();  // the whole number, not the last digit
  PlayClick();
}

void GameManager::CheckClassicAnswers() {
  if (answerText->text.empty() || HeadFlying()) return;
  std::string& typed = answerText->text;
  if (typed.size() > MAX_TYPED_DIGITS) {
    typed.clear();
    return;
  }
  std::optional<int> number = ReadNumber(typed);
  if (!number) {
    LOG_WARNING(LogCategory::Run, "answer label \"%s\" is not a number; emptied", typed.c_str());
    typed.clear();
    return;
  }
  // Only the oldest box expecting this number is answered; a twin stays for the next time it is typed.
  QuestionPlatform* box = nullptr;
  for (const Ref<QuestionPlatform>& open : OpenPlatforms()) {
    if (open->answer == *number) {
      box = open.get();
      break;
    }
  }
  if (!box) return;
  robot->SetTarget(box->gameObject, false);
  CelebrateRightAnswer(*box->gameObject);
  PointsAward award = ScoreRightAnswer(*number == 0 ? 1 : box->points);
  box->ShowPoints(award.base, award.bonus);
  RecordAnswer(*box, answeringForPlayer ? std::nullopt : number, true, answeringForPlayer);
  DeletePlatformFromList(box);
  typed.clear();
}

void GameManager::ClickMultipleChoiceButton(int index) { CheckMultipleChoiceAnswer(index); }

void GameManager::CheckMultipleChoiceAnswer(int choiceIndex) {
  if (!HeadFlying() && onlyPlatform) {
    bool forced = choiceIndex == -1;
    if (forced) {
      RightMultipleChoiceAnswer(0, true);
    } else if (choiceIndex < 0 || choiceIndex >= static_cast<int>(choiceButtonTexts.size())) {
      LOG_WARNING(LogCategory::Run, "no choice button %d", choiceIndex);
    } else {
      std::optional<int> value = ReadNumber(choiceButtonTexts[choiceIndex]->text);
      if (value && *value == onlyPlatform->answer) {
        RightMultipleChoiceAnswer(*value, false);
      } else {
        WrongMultipleChoiceAnswer(value);
      }
    }
  }
  PlayClick();
}

void GameManager::RightMultipleChoiceAnswer(int value, bool forced) {
  std::string pointsText;
  if (forced) {
    ++currentScore;  // the continue's help: one point, no bonus, the spree untouched
    UpdateScoreText();
  } else {
    PointsAward award = ScoreRightAnswer(value == 0 ? 1 : onlyPlatform->points);
    pointsText = onlyPlatform->GetPointsWithCombo(award.base, award.bonus);  // before the next question
    CelebrateRightAnswer(*RequireChildOf(*this, *robot->gameObject, "Seat/BoxBackground"));
  }
  RecordAnswer(*onlyPlatform, forced ? std::nullopt : std::optional<int>(value), true, forced);
  answerText->text.clear();
  Laser* laser = GetLaser();
  robot->ShootLaser(laser->gameObject);
  SpawnBox();
  if (!forced) robot->SpawnFloatingText(pointsText);
  if (forced) {
    laser->RescueMoveBy(LASER_DOWN_FORCED_CHOICE);
  } else {
    laser->ChangeMoveDistanceBy(LASER_DOWN_RIGHT_CHOICE);
  }
}

void GameManager::WrongMultipleChoiceAnswer(std::optional<int> chosen) {
  ShowRightAnswer(ChoiceQuestionSpot());
  RecordAnswer(*onlyPlatform, chosen, false, false);
  onlyPlatform->AskAgain();
  AskWeakFact(*onlyPlatform, WeakFactToAsk());
  GetLaser()->ChangeMoveDistanceBy(LASER_UP_WRONG_CHOICE);
  ResetCorreectAnswerSpree(true);
  soundManager->PlaySound(SoundType::WRONG);
}

void GameManager::CheckAnswerTrueFalse(bool left, bool correctedByExtraLife) {
  if (HeadFlying()) return;
  if (correctedByExtraLife) {
    if (onlyPlatform) RecordAnswer(*onlyPlatform, std::nullopt, true, true);
    robot->SetTarget(platformTrue.get(), left);
    GetLaser()->RescueMoveBy(LASER_DOWN_TRUE_FALSE_CONTINUE);
    SpawnBox();
    return;
  }
  if (!onlyPlatform) return;
  bool right = (onlyPlatform->answer == 1 && left) || (onlyPlatform->answer == -1 && !left);
  if (right) {
    RightTrueFalseAnswer(left);
  } else {
    WrongTrueFalseAnswer(left);
  }
}

void GameManager::RightTrueFalseAnswer(bool left) {
  PointsAward award = ScoreRightAnswer(onlyPlatform->points);
  RecordAnswer(*onlyPlatform, left ? 1 : -1, true, false);
  answerText->text.clear();
  robot->SetTarget(left ? platformTrue.get() : platformFalse.get(), left);
  Laser* laser = GetLaser();
  CelebrateRightAnswer(*RequireChildOf(*this, *laser->gameObject, "QuestionText"));
  laser->SpawnFloatingText(onlyPlatform->GetPointsWithCombo(award.base, award.bonus));
  laser->ChangeMoveDistanceBy(LASER_DOWN_RIGHT_TRUE_FALSE);
  SpawnBox();
}

void GameManager::WrongTrueFalseAnswer(bool left) {
  ShowRightAnswer(GetLaser()->gameObject->Position() + ABOVE_LASER);
  RecordAnswer(*onlyPlatform, left ? 1 : -1, false, false);
  onlyPlatform->AskAgain();
  AskWeakFact(*onlyPlatform, WeakFactToAsk());
  GameObject* chosen = left ? platformTrue.get() : platformFalse.get();
  // Its laser jolts and flickers as it comes; a calm screen only sees it come.
  if (!OptionsView::IsOn(PlayerOptions::Option::REDUCED_MOTION))
    RequireIn<Animator>(*this, *chosen, "")->SetTrigger("ComeLaser");
  robot->SetTarget(chosen, left);
  GetLaser()->ChangeMoveDistanceBy(LASER_UP_WRONG_TRUE_FALSE);
  ResetCorreectAnswerSpree(true);
  soundManager->PlaySound(SoundType::WRONG);
}

// A right answer is heard and seen where its question stood: a chime, and a flash on the box.
void GameManager::CelebrateRightAnswer(const GameObject& questionHolder) {
  soundManager->PlaySound(SoundType::CORRECT);
  if (OptionsView::IsOn(PlayerOptions::Option::REDUCED_MOTION)) return;  // no flash for a calm screen
  RequireIn<Animator>(*this, questionHolder, "Flash")->Play("Flash");
}

// Before the next question replaces it, the one just missed shows its solution for a moment.
void GameManager::ShowRightAnswer(Vector3 where) {
  // Quick answers would pile their solutions up into an unreadable heap: only the newest stays.
  if (GameObject* previous = shownSolution.get()) Scene::Destroy(previous);
  GameObject* copy = Engine::Current().Instantiate(*correctionText, where, 0);
  shownSolution = copy;
  RequireIn<FloatingText>(*this, *copy, "")->SetText(onlyPlatform->SolvedQuestion());
}

Vector3 GameManager::ChoiceQuestionSpot() const { return robot->head->Position() + ABOVE_HEAD; }
