// The built-in player: starts runs, takes the continue offer and answers the open questions.
#include "shell/auto_player.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text.h"
#include "questions/question_platform.h"
#include "robot/robot.h"
#include "run/game_manager.h"

namespace {

// Bounds the redraws in AnswerClassic. Once they are used up, the last number drawn is typed even
// if an open box expects it.
constexpr int WRONG_ANSWER_TRIES = 20;
constexpr float NOTHING_TO_ANSWER_WAIT = 0.5f;  // seconds of game time before looking again

float RealTime() { return static_cast<float>(Engine::Current().Time().unscaledTime); }
float GameTime() { return static_cast<float>(Time::GameTime()); }

// A number that is wrong for the oldest box may still be right for another, so every open box is
// looked at.
bool ExpectedByAnOpenBox(GameManager& game, int number) {
  for (const Ref<QuestionPlatform>& box : game.OpenPlatforms())
    if (box->answer == number) return true;
  return false;
}

}  // namespace

void AutoPlayer::Reflect(TypeBuilder<AutoPlayer>& t) {
  t.Field("accuracy", &AutoPlayer::accuracy)
      .Field("minAnswerTime", &AutoPlayer::minAnswerTime)
      .Field("maxAnswerTime", &AutoPlayer::maxAnswerTime)
      .Field("nextActionTime", &AutoPlayer::nextActionTime)
      .Field("continueSeenAt", &AutoPlayer::continueSeenAt);
}

void AutoPlayer::Update() {
  GameManager* game = Scene::FindObjectOfType<GameManager>();
  if (!game || !game->started) return;
  if (!game->IsGameStarted()) {
    // Negative means not planned: the first frame on the menu sets the time, later frames only
    // compare with it.
    if (nextActionTime < 0) nextActionTime = GameTime() + MENU_WAIT;
    if (GameTime() >= nextActionTime) {
      // Cleared before the start, so the run's first answer gets a time of its own.
      nextActionTime = -1;
      game->ClickStart();
    }
    return;
  }
  if (game->IsGamePaused()) return;
  if (game->IsContinueOffered()) {
    if (continueSeenAt < 0) continueSeenAt = RealTime();
    // An offer first seen at 10.0 is taken in the first frame at 10.5 or later.
    if (RealTime() - continueSeenAt >= CONTINUE_WAIT) {
      continueSeenAt = -1;
      game->ClickContinueWithExtraLife();
    }
    return;
  }
  if (game->GetRobot() && game->GetRobot()->isHeadFlying()) return;
  // The time is kept until an answer replans it. A handler that returns early for want of a
  // platform leaves it in the past, so the next frame tries again.
  if (nextActionTime < 0) PlanNextAnswer();
  if (GameTime() < nextActionTime) return;
  Answer(*game);
}

void AutoPlayer::PlanNextAnswer() { nextActionTime = GameTime() + Scene::Rng().Float(minAnswerTime, maxAnswerTime); }

void AutoPlayer::Answer(GameManager& game) {
  // With accuracy 0.8 a draw of 0.5 answers right and one of 0.9 wrong.
  bool right = Scene::Rng().Float(0, 1) < accuracy;
  switch (game.GetGameMode()) {
    case GameMode::CLASSIC: AnswerClassic(game, right); break;
    case GameMode::MULTIPLE_CHOICE: AnswerMultipleChoice(game, right); break;
    case GameMode::TRUE_FALSE: AnswerTrueFalse(game, right); break;
  }
}

void AutoPlayer::AnswerClassic(GameManager& game, bool right) {
  const auto& open = game.OpenPlatforms();
  // A negative answer cannot be typed as digits, so it is treated like having no box.
  if (open.empty() || open.front()->answer < 0) {
    nextActionTime = GameTime() + NOTHING_TO_ANSWER_WAIT;
    return;
  }
  int number = open.front()->answer;  // the oldest box falls first
  // A wrong answer starts from the right one, so the first check forces a draw. Each offset is
  // added to the box's own answer, not to the last try: with boxes expecting 12 and 15, an offset
  // of 3 gives 15 and is redrawn, 4 gives 16 and is typed.
  for (int tries = 0; !right && tries < WRONG_ANSWER_TRIES && ExpectedByAnOpenBox(game, number); ++tries)
    number = open.front()->answer + Scene::Rng().Int(1, 10);
  if (game.GetAnswerText() && !game.GetAnswerText()->text.empty()) game.ClickDeleteButton();
  for (char digit : std::to_string(number)) game.PressNumber(std::string(1, digit));
  PlanNextAnswer();
}

void AutoPlayer::AnswerMultipleChoice(GameManager& game, bool right) {
  if (!game.GetOnlyPlatform()) return;
  std::vector<int> rightOnes, wrongOnes;
  auto& labels = game.GetChoiceButtonsTexts();
  for (int i = 0; i < static_cast<int>(labels.size()); ++i)
    if (labels[i]) (labels[i]->text == std::to_string(game.GetOnlyPlatform()->answer) ? rightOnes : wrongOnes).push_back(i);
  // Falls back to the other list when the wanted one is empty. If both are empty, nothing is
  // clicked but the next answer is still planned.
  const std::vector<int>& pool = (right && !rightOnes.empty()) || wrongOnes.empty() ? rightOnes : wrongOnes;
  if (!pool.empty()) game.ClickMultipleChoiceButton(pool[Scene::Rng().Int(0, static_cast<int>(pool.size()))]);
  PlanNextAnswer();
}

void AutoPlayer::AnswerTrueFalse(GameManager& game, bool right) {
  if (!game.GetOnlyPlatform()) return;
  bool equationTrue = game.GetOnlyPlatform()->answer == 1;
  // Says "true" when a right player meets a true equation or a wrong player a false one.
  game.CheckAnswerTrueFalse(right == equationTrue, false);  // left is "true"
  PlanNextAnswer();
}

// Called before each frame, so it does nothing once a player exists.
void EnsureAutoPlayer(Engine& engine, float accuracy) {
  if (engine.SceneName() != "Game" || engine.FindObjectOfType<AutoPlayer>()) return;
  GameObject* holder = engine.CreateObject("AutoPlayer");
  holder->AddComponent<AutoPlayer>()->accuracy = accuracy;
}
