// The run controller's side of losing: the red tint, the one continue offer per run and its help by mode.
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "progress/progress_record.h"
#include "questions/question_platform.h"
#include "robot/robot.h"
#include "run/game_manager.h"

namespace {

// Seconds of game time after the continue at which the extra forced choices come.
constexpr float FORCED_CHOICE_DELAYS[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f};
constexpr float LOWEST_HEIGHT = -9999;

}  // namespace

void GameManager::SetRedMask(float ratio) { redMask2->color.a = ratio; }

// The offer waits with time stopped, as a pause does: the screen may sleep, and a page hidden meanwhile (another
// app) finds nothing running to pause, so the offer is still there on return.
void GameManager::AskToContinue() {
  ActivatePanel(groupContinue.get(), true);
  Time::SetTimeScale(0);
  Screen::KeepAwake(false);
  RequireIn<Button>(*this, *groupContinue->gameObject, "ContinueButton")->interactable = true;
}

void GameManager::ClickContinueWithExtraLife() { ContinueWithExtraLifeSuccessful(); }

void GameManager::ContinueWithExtraLifeSuccessful() {
  Time::SetTimeScale(1);
  Screen::KeepAwake(true);
  ActivatePanel(groupContinue.get(), false);
  LOG_INFO(LogCategory::Run, "continue granted in %s", GameModeName(gameMode));
  if (ProgressRecord* record = Record()) record->RunContinued();
  robot->Cheer();
  switch (gameMode) {
    case GameMode::TRUE_FALSE:
      CheckAnswerTrueFalse(false, true);
      robot->Heal();
      robot->SetTarget(platformTrue.get(), true);
      break;
    case GameMode::MULTIPLE_CHOICE:
      CheckMultipleChoiceAnswer(-1);
      for (float delay : FORCED_CHOICE_DELAYS) Invoke("CheckMultipleChoiceAnswerDelayedForExtraLife", delay);
      break;
    case GameMode::CLASSIC:
      AnswerHighestBox();
      break;
  }
}

// The box nearest the top is answered for the player; among equal heights the older one.
void GameManager::AnswerHighestBox() {
  QuestionPlatform* highest = nullptr;
  float best = LOWEST_HEIGHT;
  for (const Ref<QuestionPlatform>& open : OpenPlatforms()) {
    float y = open->gameObject->Position().y;
    if (y > best) {
      best = y;
      highest = open.get();
    }
  }
  if (!highest) {
    LOG_INFO(LogCategory::Run, "continue: every box has passed the robot, so there is none to answer; the run goes on");
    return;
  }
  answerText->text = std::to_string(highest->answer);
  answeringForPlayer = true;
  CheckClassicAnswers();
  answeringForPlayer = false;
}

void GameManager::CheckMultipleChoiceAnswerDelayedForExtraLife() { CheckMultipleChoiceAnswer(-1); }

void GameManager::ShowRunEnd() {
  // Compared as the restart will compare it when it stores the score.
  bool record = currentScore > GetHighScore(gameMode);
  SetLabel(groupGame.get(), "EndCard/Score", Caption(12, currentScore));
  RequireIn<Text>(*this, *endCard->gameObject, "Record")->enabled = record;
  RequireIn<Image>(*this, *endCard->gameObject, "Trophy")->enabled = record;
  // Without a record a star fills the card's band, so it never looks as if something were missing.
  RequireIn<Image>(*this, *endCard->gameObject, "Star")->enabled = !record;
  // The run's last question or typed number would hang below the card with nothing left to answer.
  answerText->enabled = false;
  endCard->alpha = 1;  // shown only: the pause button still takes its taps
}

void GameManager::ClickDeclineToContinueWithExtraLife() {
  Time::SetTimeScale(1);
  Screen::KeepAwake(true);  // the run plays on to its end
  ActivatePanel(groupContinue.get(), false);
}
