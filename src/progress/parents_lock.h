// ParentsLock: while the parents' lock is on, the settings, the player list and a record's reset open only after
// a question a young child cannot answer: the product of two two-digit numbers, new each time, typed on a pad.
// A right answer opens them until the menu is left for a run. The numbers come from a random stream of their
// own, so the game's questions stay as seeded.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/random.h"
#include "platform/ref.h"

class CanvasGroup;
class XMLParser;

class ParentsLock : public Component {
 public:
  static constexpr int LOWEST_FACTOR = 12;
  static constexpr int HIGHEST_FACTOR = 98;
  static constexpr size_t MAX_DIGITS = 5;
  static constexpr const char* TEXT_QUESTION = "LockQuestion";  // "What is {a} × {b}?"
  static constexpr const char* TEXT_FOR_GROWN_UPS = "LockForGrownUps";

  static void Reflect(TypeBuilder<ParentsLock>& t) {
    t.Method("ClickLockKey", &ParentsLock::ClickLockKey)
        .Method("ClickLockDelete", &ParentsLock::ClickLockDelete)
        .Method("ClickLockOk", &ParentsLock::ClickLockOk)
        .Method("ClickLockCancel", &ParentsLock::ClickLockCancel);
  }

  // Runs `open` at once when the lock is off or already opened, or once its question is answered right; a scene
  // without a lock runs it at once.
  static void Ask(std::function<void()> open);

  void Awake() override;
  void Start() override;
  void Update() override;

  void ClickLockKey(int digit);
  void ClickLockDelete();
  void ClickLockOk();
  void ClickLockCancel();

  bool IsAsking() const { return asking; }
  bool IsOpened() const { return opened; }
  int Product() const { return left * right; }
  const std::string& QuestionText() const { return question; }

 private:
  bool LockOn() const;
  void AskNewQuestion(std::function<void()> open);
  void Close();
  void ShowTyped();

  Random numbers;
  Ref<CanvasGroup> group;
  Ref<XMLParser> parser;
  std::function<void()> waiting;
  std::string typed;
  std::string question;
  int left = 0;
  int right = 0;
  bool asking = false;
  bool opened = false;  // answered right since the menu was last left for a run
};
