// New questions: classic boxes on the timer, the single box's next question, and the difficulty ramp.
#include <vector>

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/text.h"
#include "questions/question_platform.h"
#include "run/game_manager.h"

// Each enabled operation has the same chance. The index k doubles as the enum value, so
// calculationsEnabled must keep CalculationType's order: with only subtraction and division on,
// the list is {1, 3} and a pick of 1 gives DIVISION.
CalculationType GameManager::DrawCalculation() const {
  std::vector<int> enabledOnes;
  for (int k = 0; k < 4; ++k)
    if (calculationsEnabled[k]) enabledOnes.push_back(k);
  // Without this fallback the pick below would index an empty list.
  if (enabledOnes.empty()) {
    LOG_WARNING(LogCategory::Run, "every operation is switched off; asking from all four");
    enabledOnes = {0, 1, 2, 3};
  }
  int pick = Scene::Rng().Int(0, static_cast<int>(enabledOnes.size()));
  return static_cast<CalculationType>(enabledOnes[pick]);
}

GameObject* GameManager::BoxTemplate(CalculationType calculation) const {
  switch (calculation) {
    case CalculationType::SUBTRACTION: return boxSubtraction.get();
    case CalculationType::MULTIPLICATION: return boxMultiplication.get();
    case CalculationType::DIVISION: return boxDivision.get();
    // Leaves the switch for the last return, which also serves a value outside the enum.
    case CalculationType::SUMMATION: break;
  }
  return boxSummation.get();
}

// Classic adds a new box per call; the other modes ask again in onlyPlatform, which
// StartSingleBoxRun sets before calling here.
void GameManager::SpawnBox() {
  const std::optional<Fact> weakFact = WeakFactToAsk();
  CalculationType calculation = weakFact ? weakFact->operation : DrawCalculation();
  int side = Scene::Rng().Int(0, 2);  // drawn in every mode, used by classic boxes only
  QuestionPlatform* box = onlyPlatform.get();
  if (gameMode == GameMode::CLASSIC) {
    GameObject* copy = Engine::Current().Instantiate(*BoxTemplate(calculation), spawnPositions[side], 0);
    box = RequireIn<QuestionPlatform>(*this, *copy, "");
  }
  if (!box) {
    LOG_ERROR(LogCategory::Run, "no question box to ask in %s", GameModeName(gameMode));
    return;
  }
  box->Initialize(difficulty, calculation, this, gameMode);
  AskWeakFact(*box, weakFact);
  AddPlatformToList(box);
}

// Counts for the bonus at once: at a spree of 4, going from 5 to 6 lifts it from 20 to 24.
void GameManager::IncreaseDifficulty() {
  ++difficulty;
  UpdateDifficultyText();
}

void GameManager::UpdateDifficultyText() { difficultyText->text = Caption(6, difficulty); }

void GameManager::AddPlatformToList(QuestionPlatform* platform) {
  if (platform) questionPlatforms.emplace_back(platform);
}

// Takes out the first match only; a box that is not listed changes nothing.
void GameManager::DeletePlatformFromList(QuestionPlatform* platform) {
  auto found = std::find_if(questionPlatforms.begin(), questionPlatforms.end(),
                            [platform](const Ref<QuestionPlatform>& p) { return p.get() == platform; });
  if (found != questionPlatforms.end()) questionPlatforms.erase(found);
}

// Returns the live list, so adding or deleting platforms while looping over it invalidates the
// loop's iterators.
const std::vector<Ref<QuestionPlatform>>& GameManager::OpenPlatforms() {
  // A box destroyed this frame still resolves until the frame ends; it is gone for the game at once.
  std::erase_if(questionPlatforms, [](const Ref<QuestionPlatform>& p) { return !p || p->gameObject->IsBeingDestroyed(); });
  return questionPlatforms;
}
