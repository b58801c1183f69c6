// The run's side of weak facts: which fact the next question asks, and the facts the child missed. With both
// switches off nothing here draws a number or changes a question.
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "progress/player_chooser.h"
#include "progress/progress_record.h"
#include "progress/weak_facts.h"
#include "questions/question_platform.h"
#include "run/game_manager.h"

namespace {

constexpr uint64_t STREAM = 0x3eaf5ac75ULL;  // keeps the re-asks' positions apart from the game's stream

}  // namespace

void GameManager::StartWeakFacts() {
  weakFacts.reset();
  const bool comeBack = PlayerChooser::PlayerSwitchOn(PlayerRoster::KEY_WEAK_FACTS_BACK);
  const bool practise = PlayerChooser::PlayerSwitchOn(PlayerRoster::KEY_PRACTISE_WEAK_FACTS);
  if (!comeBack && !practise) return;
  ProgressRecord* record = Record();
  std::vector<Fact> missedLastRun;
  std::vector<Fact> weakest;
  if (record && comeBack) missedLastRun = record->FactsMissedInLastRun();
  if (record && practise) weakest = WeakFacts::Weakest(record->FactHistories(), calculationsEnabled);
  if (practise && weakest.empty())
    LOG_INFO(LogCategory::Run, "no weak facts known yet; this practice asks as any run does");
  weakFacts = std::make_shared<WeakFacts>(Engine::Current().GetOptions().seed ^ STREAM, comeBack, missedLastRun,
                                          std::move(weakest));
}

std::optional<Fact> GameManager::WeakFactToAsk() const {
  if (!weakFacts) return std::nullopt;
  for (const Fact& fact : weakFacts->Candidates())
    if (calculationsEnabled[static_cast<size_t>(fact.operation)] && QuestionPlatform::CanAsk(fact, difficulty))
      return fact;
  return std::nullopt;
}

void GameManager::AskWeakFact(QuestionPlatform& box, const std::optional<Fact>& fact) {
  if (!weakFacts) return;
  if (fact) box.AskFact(*fact);
  const AskedQuestion& asked = box.Asked();
  weakFacts->Asked(FactOf(asked.operation, asked.left, asked.right, asked.result));
}

void GameManager::NoteMissedFact(const QuestionPlatform& box) {
  if (!weakFacts) return;
  const AskedQuestion& asked = box.Asked();
  weakFacts->Missed(FactOf(asked.operation, asked.left, asked.right, asked.result));
}
