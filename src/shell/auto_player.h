// A built-in player for demos and soak runs: it reads the open questions and answers them through the
// same handlers as the buttons and keys, right with a given probability, at a child's pace.
#pragma once

#include "platform/component.h"

class Engine;
class GameManager;

class AutoPlayer : public Component {
 public:
  static constexpr float MIN_ANSWER_TIME = 1;  // seconds of game time per answer
  static constexpr float MAX_ANSWER_TIME = 3;
  static constexpr float MENU_WAIT = 1.5f;     // seconds of game time on the menu before a new run
  static constexpr float CONTINUE_WAIT = 0.5f; // real seconds: the game stands still while the offer shows

  static void Reflect(TypeBuilder<AutoPlayer>& t);

  void Update() override;

  float accuracy = 1;  // probability of a right answer, 0 to 1
  float minAnswerTime = MIN_ANSWER_TIME;  // a quicker player for soak runs and tests
  float maxAnswerTime = MAX_ANSWER_TIME;
  float nextActionTime = -1;    // game time of the next start or answer; negative: not planned yet
  float continueSeenAt = -1;    // real time at which the offer was first seen

 private:
  void Answer(GameManager& game);
  void AnswerClassic(GameManager& game, bool right);
  void AnswerMultipleChoice(GameManager& game, bool right);
  void AnswerTrueFalse(GameManager& game, bool right);
  void PlanNextAnswer();
};

// Gives the game scene its player when it has none; call between frames, so every reload gets a new one.
void EnsureAutoPlayer(Engine& engine, float accuracy);
