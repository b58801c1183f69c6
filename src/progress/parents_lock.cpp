// The lock's panel: a product to work out, a pad to type it, and what waits for the right answer.
#include "progress/parents_lock.h"

#include <utility>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "progress/player_chooser.h"
#include "run/game_manager.h"
#include "platform/require.h"

namespace {

constexpr uint64_t STREAM = 0x9a7e4710c4ULL;  // keeps the lock's numbers apart from the game's stream

std::string Replaced(std::string text, const std::string& mark, int value) {
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
  return text;
}

void PlayClick() {
  if (auto* sounds = Scene::FindObjectOfType<SoundManager>()) sounds->PlaySound(SoundType::BUTTON_CLICK);
}

}  // namespace

// The action may run long after this returns, or not at all after a wrong answer or a cancel, so
// whatever it captures must live until then.
void ParentsLock::Ask(std::function<void()> open) {
  ParentsLock* lock = Scene::FindObjectOfType<ParentsLock>();
  if (!lock || !lock->LockOn() || lock->opened) {
    open();
    return;
  }
  lock->AskNewQuestion(std::move(open));
}

void ParentsLock::Awake() {
  numbers.Seed(Engine::Current().GetOptions().seed ^ STREAM);
  group = GetComponent<CanvasGroup>();
}

void ParentsLock::Start() { parser = Scene::FindObjectOfType<XMLParser>(); }

void ParentsLock::Update() {
  // Leaving the menu for a run locks again.
  if (const GameManager* game = Scene::FindObjectOfType<GameManager>())
    if (game->IsGameStarted()) opened = false;
  if (!asking) return;
  Input& input = Engine::Current().GetInput();
  if (input.BackKeyDown()) ClickLockCancel();
  // A key that answers or cancels clears asking, and each Click method checks it again, so later
  // keys of the same frame find nothing to do.
  for (const std::string& key : input.KeysDown()) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') ClickLockKey(key[0] - '0');
    if (key == "Backspace") ClickLockDelete();
    if (key == "Return" || key == "Keypad Enter") ClickLockOk();
  }
}

bool ParentsLock::LockOn() const {
  const PlayerRoster* roster = PlayerChooser::SceneRoster();
  return roster && roster->ParentsLock();
}

// Asking again while a question is up replaces the waiting action and draws new numbers; the
// earlier action is dropped without running.
void ParentsLock::AskNewQuestion(std::function<void()> open) {
  waiting = std::move(open);
  left = numbers.Int(LOWEST_FACTOR, HIGHEST_FACTOR + 1);
  right = numbers.Int(LOWEST_FACTOR, HIGHEST_FACTOR + 1);
  const std::string pattern = parser ? parser->GameText(TEXT_QUESTION) : "What is {a} × {b}?";
  question = Replaced(Replaced(pattern, "{a}", left), "{b}", right);
  typed.clear();
  asking = true;
  if (auto* label = Require<Text>(*this, "Question")) label->text = question;
  if (auto* label = Require<Text>(*this, "ForGrownUps"))
    label->text = parser ? parser->GameText(TEXT_FOR_GROWN_UPS) : "";
  ShowTyped();
  if (CanvasGroup* panel = group.get()) panel->alpha = 1, panel->interactable = panel->blocksRaycasts = true;
}

void ParentsLock::ClickLockKey(int digit) {
  // Only digits get in, at most MAX_DIGITS of them, so ClickLockOk can hand the text to std::stoi
  // without overflow: 99999 fits an int.
  if (!asking || digit < 0 || digit > 9 || typed.size() >= MAX_DIGITS) return;
  typed += static_cast<char>('0' + digit);
  ShowTyped();
  PlayClick();
}

void ParentsLock::ClickLockDelete() {
  if (!asking || typed.empty()) return;
  typed.pop_back();
  ShowTyped();
  PlayClick();
}

void ParentsLock::ClickLockOk() {
  if (!asking) return;
  PlayClick();
  // The local right hides the factor of that name; Product() still multiplies the two members. The
  // empty check comes first because std::stoi throws on an empty string.
  const bool right = !typed.empty() && std::stoi(typed) == Product();
  // The action is moved out before the panel closes and runs last, with opened already set, so an
  // Ask made inside it passes straight through. After a wrong answer it is simply lost, and the
  // button has to be pressed again for a new question.
  std::function<void()> open = std::move(waiting);
  Close();
  if (!right) {
    LOG_INFO(LogCategory::Menu, "the parents' lock stays shut");
    return;
  }
  opened = true;
  if (open) open();
}

void ParentsLock::ClickLockCancel() {
  if (!asking) return;
  waiting = nullptr;
  Close();
  PlayClick();
}

void ParentsLock::Close() {
  asking = false;
  typed.clear();
  if (CanvasGroup* panel = group.get()) panel->alpha = 0, panel->interactable = panel->blocksRaycasts = false;
}

void ParentsLock::ShowTyped() {
  // A question mark stands in until the first digit, and returns when the last one is deleted.
  if (auto* label = Require<Text>(*this, "Answer")) label->text = typed.empty() ? "?" : typed;
}
