// The score, the spree of right answers with its bonus and speed-up, stored scores and achievements.
#include <string>

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/leaderboard.h"
#include "presentation/sound_manager.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

namespace {

struct ScoreKeys {
  const char* high;
  const char* last;
};

// Null for a value outside the three modes.
const ScoreKeys* KeysFor(GameMode mode) {
  static const ScoreKeys keys[] = {
      {StoreKey::HIGH_SCORE_CLASSIC, StoreKey::LAST_SCORE_CLASSIC},
      {StoreKey::HIGH_SCORE_MULTIPLE_CHOICE, StoreKey::LAST_SCORE_MULTIPLE_CHOICE},
      {StoreKey::HIGH_SCORE_TRUE_FALSE, StoreKey::LAST_SCORE_TRUE_FALSE},
  };
  int index = static_cast<int>(mode);
  return index >= 0 && index < 3 ? &keys[index] : nullptr;
}

// An achievement reached at a count: the spree's exact length, or a lowest high score.
struct Achievement {
  int count;
  const char* name;
};

constexpr Achievement SPREE_ACHIEVEMENTS[] = {
    {5, "ZIBBIT_SPREE_5"}, {20, "ZIBBIT_SPREE_20"}, {50, "ZIBBIT_SPREE_50"}, {100, "ZIBBIT_SPREE_100"}};
// In rising order: reaching one reports every one before it again.
constexpr Achievement SCORE_ACHIEVEMENTS[] = {
    {1000, "ZIBBIT_1000"}, {15000, "ZIBBIT_15000"}, {50000, "ZIBBIT_50000"}, {100000, "ZIBBIT_CALCULATOR"}};

constexpr int SPREE_PITCH_STEP = 3;  // pitch and speed change at every third right answer in a row
constexpr float SPREE_FLAME_SMALLEST = 0.6f;  // the flame's scale at a spree of 1; 1 at the cap
constexpr float SPREE_METER_IDLE_ALPHA = 0.45f;  // no spree yet: the meter waits, faded

}  // namespace

GameManager::PointsAward GameManager::ScoreRightAnswer(int base) {
  PointsAward award{base, difficulty * correctAnswerSpree};  // the spree as it stood before this answer
  currentScore += award.base + award.bonus;
  IncreaseCorrectAnswerSpree();
  UpdateScoreText();
  return award;
}

void GameManager::UpdateScoreText() { scoreText->text = Caption(12, currentScore); }

// The meter fills and its flame grows with the spree, up to the cap, where the bonus stops growing.
void GameManager::UpdateSpreeMeter() {
  float filled = static_cast<float>(correctAnswerSpree) / MAX_NUMBER_OF_CORRECT_SPREE;
  spreeMeter.fill->anchorMax.x = filled;
  float scale = correctAnswerSpree > 0 ? Lerp(SPREE_FLAME_SMALLEST, 1, filled) : SPREE_FLAME_SMALLEST;
  spreeMeter.flame->localScale = {scale, scale, 1};
  spreeMeter.count->text = std::to_string(correctAnswerSpree);
  spreeMeter.group->alpha = correctAnswerSpree > 0 ? 1 : SPREE_METER_IDLE_ALPHA;
}

void GameManager::IncreaseCorrectAnswerSpree() {
  ++correctAnswerSpree;
  ++correctAnswerSpreeForAchievements;
  DetectSpreeAchievement();
  if (correctAnswerSpree >= MAX_NUMBER_OF_CORRECT_SPREE) correctAnswerSpree = MAX_NUMBER_OF_CORRECT_SPREE;
  if (correctAnswerSpree >= SPREE_PITCH_STEP && correctAnswerSpree % SPREE_PITCH_STEP == 0) {
    float pitch = 1 + correctAnswerSpree * MAX_SOUND_PITCH_INCREASE / MAX_NUMBER_OF_CORRECT_SPREE;
    soundManager->SetPitch(pitch);
    Time::SetTimeScale(pitch);
  }
  UpdateSpreeMeter();
}

void GameManager::ResetCorreectAnswerSpree(bool changePitch) {
  correctAnswerSpree = 0;
  correctAnswerSpreeForAchievements = 0;
  UpdateSpreeMeter();
  if (!changePitch) return;
  Time::SetTimeScale(1);
  soundManager->SetPitch(1);
}

void GameManager::DetectSpreeAchievement() {
  for (const Achievement& a : SPREE_ACHIEVEMENTS)
    if (correctAnswerSpreeForAchievements == a.count) leaderboard->ReportAchievementProgress(a.name, 1, 1);
}

void GameManager::DetectScoreAchievement() {
  int high = GetHighScore(gameMode);
  for (const Achievement& a : SCORE_ACHIEVEMENTS) {
    if (high < a.count) return;
    leaderboard->ReportAchievementProgress(a.name, 1, 1);
  }
}

void GameManager::DetectColorfulAchievement() {
  for (size_t i = 0; i < currentOrganColors.size(); ++i)
    for (size_t j = i + 1; j < currentOrganColors.size(); ++j)
      if (currentOrganColors[i] == currentOrganColors[j]) return;
  leaderboard->ReportAchievementProgress("ZIBBIT_COLORFUL", 1, 1);
}

int GameManager::GetHighScore(GameMode mode) const {
  const ScoreKeys* keys = KeysFor(mode);
  return keys ? Engine::Current().GetStore().GetInt(keys->high) : 0;
}

void GameManager::SetHighScore(GameMode mode, int score) {
  if (const ScoreKeys* keys = KeysFor(mode)) Engine::Current().GetStore().SetInt(keys->high, score);
}

int GameManager::GetLastScore(GameMode mode) const {
  const ScoreKeys* keys = KeysFor(mode);
  return keys ? Engine::Current().GetStore().GetInt(keys->last) : 0;
}

void GameManager::SetLastScore(GameMode mode, int score) {
  if (const ScoreKeys* keys = KeysFor(mode)) Engine::Current().GetStore().SetInt(keys->last, score);
}
