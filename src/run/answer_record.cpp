// The run controller's side of the record of answers: what was asked, what the player gave, what it scored.
#include "platform/engine.h"
#include "progress/progress_record.h"
#include "questions/question_platform.h"
#include "run/game_manager.h"

ProgressRecord* GameManager::Record() const { return Engine::Current().GetSubsystem<ProgressRecord>(); }

void GameManager::RecordAnswer(const QuestionPlatform& box, std::optional<int> given, bool correct, bool helped) {
  if (ProgressRecord* record = Record())
    record->AnswerJudged(box.Asked(), given, correct, helped, Time::GameTime(), currentScore);
  if (!correct) NoteMissedFact(box);
}

void GameManager::RecordMissedQuestion(const QuestionPlatform& box) {
  // Once the head has flown the run is over: what falls past then was never the player's to answer.
  if (!gameStarted || HeadFlying()) return;
  RecordAnswer(box, std::nullopt, false, false);
}
