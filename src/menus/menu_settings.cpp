// The main menu's settings: game mode, operations, difficulty and its lock, sound and music.
#include <algorithm>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/sprite_renderer.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/leaderboard.h"
#include "presentation/sound_manager.h"
#include "progress/parents_lock.h"
#include "robot/robot.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

namespace {

constexpr const char* MODE_BUTTONS[] = {"GameModes/ClassicModeButton", "GameModes/MultipleChoiceButton",
                                        "GameModes/TrueFalseButton"};
constexpr const char* CALCULATION_KEYS[] = {StoreKey::SUMMATION, StoreKey::SUBTRACTION, StoreKey::MULTIPLICATION,
                                            StoreKey::DIVISION};
constexpr const char* PLATFORM_PICTURES[] = {"Platform-1", "Platform-1/BoxBackground", "Platform-2",
                                             "Platform-2/BoxBackground"};
// The seat's question board stays hidden on the menu, where it would stand empty beside the cards like an input
// field; the run shows it with its first question.
constexpr const char* SEAT_PICTURES[] = {"Seat"};
constexpr const char* SEAT_BOARD = "Seat/BoxBackground";

constexpr Color CHOSEN_MODE_TINT{1, 1, 1, 1};
constexpr Color OTHER_MODE_TINT{0.5f, 0.5f, 0.5f, 1};
constexpr float OPERATION_ON_ALPHA = 1;
constexpr float OPERATION_OFF_ALPHA = 0.6f;
constexpr float SLIDER_BACKGROUND_MIN_ALPHA = 0.75f;

constexpr int SOUND_PLAYERS = 0;  // the effects and loop players
constexpr int MUSIC_PLAYER = 1;

bool ValidMode(int mode) { return mode >= 0 && mode <= 2; }

}  // namespace

void GameManager::SetGameModeButton() {
  int stored = Engine::Current().GetStore().GetInt(StoreKey::GAME_MODE);
  gameMode = static_cast<GameMode>(stored);
  robot = RequireObjectOfType<Robot>(*this, "Robot");
  RequireIn<Animator>(*this, *robot->gameObject, "")->SetInteger("GameMode", stored);
  const GameObject& gamePanel = *groupGame->gameObject;
  groupGameClassic = RequireIn<CanvasGroup>(*this, gamePanel, "ClassicMode");
  groupGameMultipleChoice = RequireIn<CanvasGroup>(*this, gamePanel, "MultipleChoiceMode");
  groupGameTrueFalse = RequireIn<CanvasGroup>(*this, gamePanel, "TrueFalseMode");
  if (!ValidMode(stored)) {
    LOG_WARNING(LogCategory::Menu, "stored game mode %d is not a mode; the menu keeps its looks", stored);
    return;
  }
  for (int mode = 0; mode < 3; ++mode)
    RequireIn<Image>(*this, *groupMenu->gameObject, MODE_BUTTONS[mode])->color =
        mode == stored ? CHOSEN_MODE_TINT : OTHER_MODE_TINT;
  ActivatePanel(groupGameClassic.get(), gameMode == GameMode::CLASSIC);
  ActivatePanel(groupGameMultipleChoice.get(), gameMode == GameMode::MULTIPLE_CHOICE);
  ActivatePanel(groupGameTrueFalse.get(), gameMode == GameMode::TRUE_FALSE);
  SetModePictures(gameMode == GameMode::MULTIPLE_CHOICE);
}

// The seat the robot shows on the menu for the chosen mode. The wall girders stay hidden there: they would cut
// behind the section titles and the cards; the true/false run stands its own girders up.
void GameManager::SetModePictures(bool seat) {
  const GameObject& robotObject = *robot->gameObject;
  for (const char* path : PLATFORM_PICTURES)
    RequireIn<SpriteRenderer>(*this, robotObject, path)->enabled = false;
  for (const char* path : SEAT_PICTURES) RequireIn<SpriteRenderer>(*this, robotObject, path)->enabled = seat;
  RequireIn<SpriteRenderer>(*this, robotObject, SEAT_BOARD)->enabled = false;
}

void GameManager::ClickChangeGameMode(int index) {
  if (!ValidMode(index)) {
    LOG_WARNING(LogCategory::Menu, "no game mode %d", index);
    return;
  }
  Engine::Current().GetStore().SetInt(StoreKey::GAME_MODE, index);
  SetGameModeButton();
  SetMenuTexts();
}

void GameManager::ClickCalculationButton(int index) {
  if (index < 0 || index >= 4) {
    LOG_WARNING(LogCategory::Menu, "no operation %d", index);
    return;
  }
  // Behind the parents' lock, so a child cannot switch division off to make the game easy.
  ParentsLock::Ask([this, index] {
    int on = static_cast<int>(std::count(calculationsEnabled.begin(), calculationsEnabled.end(), true));
    bool lastOneOn = on == 1 && calculationsEnabled[index];
    if (!lastOneOn) {
      calculationsEnabled[index] = !calculationsEnabled[index];
      SetCalculationButtonLook(index);
      Engine::Current().GetStore().SetInt(CALCULATION_KEYS[index], calculationsEnabled[index] ? 1 : 0);
    }
  });
  PlayClick();
}

void GameManager::SetCalculationButtonLook(int index) {
  calculationButtons[index]->alpha = calculationsEnabled[index] ? OPERATION_ON_ALPHA : OPERATION_OFF_ALPHA;
}

void GameManager::ChangeDifficulty() {
  difficulty = std::max(MIN_DIFFICULTY, static_cast<int>(difficultySlider->Value()));
  UpdateSliderBackground();
  UpdateDifficultySliderText();
  Engine::Current().GetStore().SetInt(StoreKey::DIFFICULTY, difficulty);
  PlayClick();  // silent at the first frame: the sound manager is not known yet
}

void GameManager::UpdateSliderBackground() {
  if (difficultySlider->maxValue <= 0) return;
  float t = Clamp01(static_cast<float>(difficulty) / difficultySlider->maxValue);
  sliderBG->color.a = Lerp(SLIDER_BACKGROUND_MIN_ALPHA, 1, t);
}

void GameManager::UpdateDifficultySliderText() {
  difficultyExtraText = " " + Element(difficultyLocked ? 8 : 7);
  difficultySliderText->text = Element(6) + Colon() + " " + std::to_string(difficulty) + difficultyExtraText;
}

void GameManager::UpdateLockImage() {
  difficultyLockImage->sprite = difficultyLocked ? spriteLocked : spriteUnlocked;
}

void GameManager::ClickLockDifficultyButton() {
  difficultyLocked = !difficultyLocked;
  Engine::Current().GetStore().SetInt(StoreKey::DIFFICULTY_LOCK, difficultyLocked ? 1 : 0);
  UpdateDifficultySliderText();
  UpdateLockImage();
  PlayClick();
}

void GameManager::ClickSoundButton() {
  ToggleAudioSetting(StoreKey::SOUNDS_ENABLED, *soundButton, soundOn, soundOff, SOUND_PLAYERS);
}

void GameManager::ClickMusicButton() {
  ToggleAudioSetting(StoreKey::MUSICS_ENABLED, *musicButton, musicOn, musicOff, MUSIC_PLAYER);
}

void GameManager::ToggleAudioSetting(const char* key, Image& button, const Sprite& on, const Sprite& off,
                                     int player) {
  Store& store = Engine::Current().GetStore();
  bool nowOn = store.GetInt(key) == 0;
  button.sprite = nowOn ? on : off;
  store.SetInt(key, nowOn ? 1 : 0);
  soundManager->Mute(player, nowOn);
  PlayClick();  // after the mute, so switching sounds off is silent
}

void GameManager::ClickLeaderboardButton() { leaderboard->ShowLeaderboard(); }

void GameManager::ClickAchievementButton() { leaderboard->showAchievements(); }
