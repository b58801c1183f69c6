// Playing from a keyboard: each key calls the handler of the button it stands for, so it sounds the same.
#include <string>

#include "platform/engine.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"
#include "run/game_manager.h"

namespace {

// 0..9 for "7" or "Keypad 7"; -1 for any other key.
int DigitOfKey(const std::string& key) {
  static const std::string keypad = "Keypad ";
  std::string digit = key.compare(0, keypad.size(), keypad) == 0 ? key.substr(keypad.size()) : key;
  return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9' ? digit[0] - '0' : -1;
}

// Return belongs to the widget the keyboard focus is on, when there is one.
bool ReturnBelongsToFocus() {
  UiSystem* ui = Engine::Current().GetSubsystem<UiSystem>();
  return ui && ui->FocusedWidget();
}

// Return or the keypad's Enter, when no focused widget takes it.
bool IsFreeEnter(const std::string& key) { return (key == "Return" || key == "Keypad Enter") && !ReturnBelongsToFocus(); }

// The views drawn over the menu take Enter for themselves: it ends a typed name or answers the parents' lock.
bool AViewCoversTheMenu() {
  for (const char* panel : {"Canvas/PlayersPanel", "Canvas/LockPanel", "Canvas/OptionsPanel", "Canvas/ProgressPanel"})
    if (const GameObject* view = Scene::Find(panel))
      if (const CanvasGroup* group = view->GetComponent<CanvasGroup>(); group && group->blocksRaycasts) return true;
  return false;
}

}  // namespace

void GameManager::HandleKeys() {
  // Copied: a handler may start a scene load, but never changes this frame's keys.
  const std::vector<std::string> keys = Engine::Current().GetInput().KeysDown();
  for (const std::string& key : keys) HandleKey(key);
}

void GameManager::HandleKey(const std::string& key) {
  if (!gameStarted) {
    if (IsFreeEnter(key) && !AViewCoversTheMenu()) ClickStart();
    return;
  }
  if (IsContinueOffered()) {
    if (key == "C" || IsFreeEnter(key)) ClickContinueWithExtraLife();
    return;  // the back key is handled with the other back-key uses
  }
  if (key == "P") {
    ClickPause();
    return;
  }
  if (paused) return;
  int digit = DigitOfKey(key);
  switch (gameMode) {
    case GameMode::CLASSIC:
      if (digit >= 0) PressNumber(std::to_string(digit));
      if (key == "Backspace") ClickDeleteButton();
      break;
    case GameMode::MULTIPLE_CHOICE:
      if (digit >= 1 && digit <= 4) ClickMultipleChoiceButton(digit - 1);
      break;
    case GameMode::TRUE_FALSE:
      if (key == "Left" || key == "T") CheckAnswerTrueFalse(true, false);
      if (key == "Right" || key == "F") CheckAnswerTrueFalse(false, false);
      break;
  }
}
