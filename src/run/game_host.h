// The calls the robot and the question boxes make up to the run they belong to; GameManager answers them.
// They include this header instead of game_manager.h, so the game manager's internals can change without
// rebuilding them, and they cannot reach its fields.
#pragma once

#include <array>
#include <vector>

#include "platform/component.h"
#include "run/game_types.h"

class QuestionPlatform;
class Text;
class XMLParser;

// A component, so that the robot and the boxes hold it through a Ref that reads empty after a reload.
class GameHost : public Component {
 public:
  static constexpr int NUMBER_OF_ORGANS = 6;

  // --- from the robot ---
  virtual void AskToContinue() = 0;
  // 0 is clear; the robot passes how much of its torso has burnt, scaled to its strongest red.
  virtual void SetRedMask(float ratio) = 0;
  virtual void ResetCorreectAnswerSpree(bool changePitch) = 0;
  virtual void ClickRestart() = 0;
  virtual void ShowRunEnd() = 0;
  virtual int GetScore() const = 0;
  // 0 for a value outside the three modes.
  virtual int GetHighScore(GameMode mode) const = 0;
  // The chosen colour set 0..9 of each organ, by Organ.
  virtual std::array<int, NUMBER_OF_ORGANS>& GetCurrentOrgans() = 0;

  // --- from the question boxes ---
  virtual std::array<Ref<Text>, 4>& GetChoiceButtonsTexts() = 0;
  // The classic boxes that can still be answered, oldest first.
  virtual const std::vector<Ref<QuestionPlatform>>& OpenPlatforms() = 0;
  virtual void DeletePlatformFromList(QuestionPlatform* platform) = 0;
  // A classic box fell past the robot unanswered: it goes into the record as a miss.
  virtual void RecordMissedQuestion(const QuestionPlatform& box) = 0;
  // The language tables for the game's own texts.
  virtual const XMLParser* GameTexts() const = 0;
};
