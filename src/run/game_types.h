// The small types that several parts of the game share.
#pragma once

enum class GameMode { CLASSIC = 0, MULTIPLE_CHOICE = 1, TRUE_FALSE = 2 };

enum class CalculationType { SUMMATION = 0, SUBTRACTION = 1, MULTIPLICATION = 2, DIVISION = 3 };

// Which term of "left op right = result" is hidden; draws of 2 to 4 all mean RESULT.
enum class QuestionType { LEFT_HAND = 0, RIGHT_HAND = 1, RESULT = 2 };

// A question as the player sees it: "left op right = result", one term hidden (none in true/false, where the
// result is the one shown, right or wrong).
struct ShownEquation {
  CalculationType operation = CalculationType::SUMMATION;
  int left = 0;
  int right = 0;
  int result = 0;
  bool hasHiddenTerm = true;
  QuestionType hidden = QuestionType::RESULT;
};

// The robot's body parts; also indexes its pictures, the ghost's parts and the chosen colours.
enum class Organ { TORSO = 0, HEAD = 1, ARM_1 = 2, ARM_2 = 3, ARM_3 = 4, ARM_4 = 5 };

enum class SoundType { BUTTON_CLICK = 0, BURN = 1, JUMP = 2, JUMP_SLOW = 3, HEAD_FLY = 4, NUMBERS = 5, WRONG = 6,
                       CORRECT = 7 };

inline const char* GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::CLASSIC: return "CLASSIC";
    case GameMode::MULTIPLE_CHOICE: return "MULTIPLE_CHOICE";
    case GameMode::TRUE_FALSE: return "TRUE_FALSE";
  }
  return "UNKNOWN";
}

// A question as it was put to the player, for the record of answers.
struct AskedQuestion {
  GameMode mode = GameMode::CLASSIC;
  CalculationType operation = CalculationType::SUMMATION;
  int left = 0;    // "left op right = result", as solved
  int right = 0;
  int result = 0;
  QuestionType hidden = QuestionType::RESULT;  // not used in true/false, where nothing is hidden
  int shownResult = 0;  // true/false only: the result the equation shows, right or not
  int difficulty = 0;
  int answer = 0;       // what counts as right; in true/false 1 for true, -1 for false
  double askedAt = 0;   // game time, in seconds, when the question appeared
};
