// QuestionPlatform: one question box: its arithmetic question, the multiple-choice options, its fall and its points texts.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "progress/fact.h"
#include "run/game_types.h"

class GameHost;
class Text;

class QuestionPlatform : public Component {
 public:
  static void Reflect(TypeBuilder<QuestionPlatform>& t);

  static constexpr int MIN_NUMBER = 2;  // the smallest operand ever drawn
  static constexpr float HORIZONTAL_SPEED = 12;  // world units per second while sliding in
  static constexpr float DESTROY_HEIGHT = -1;    // world y below which a box is gone
  // How often one box is re-asked (clashing answer, options that cannot differ) before it keeps what it has.
  static constexpr int MAX_QUESTION_DRAWS = 100;
  // Fills of the four options before the question is given up.
  static constexpr int MAX_CHOICE_ATTEMPTS = 99;

  // Sets the box up for a run in `gameMode` and asks its first question.
  void Initialize(int difficulty, CalculationType calculationType, GameHost* gameManager, GameMode gameMode);

  // One question of that operation (no same-answer check); in multiple choice also fills the options.
  void AskSummation();
  void AskSubtraction();
  void AskMultiplication();
  void AskDivision();
  // Re-asks while another active box expects the same answer.
  void CheckAndAskIfSameAnswer();
  // A new question of the stored operation and difficulty, unlike every other active box's answer.
  void AskAgain();
  // Whether the generator could draw `fact` at `difficulty`: its terms lie in the operation's ranges.
  static bool CanAsk(const Fact& fact, int difficulty);
  // Asks `fact`, hiding a term drawn as for any question, under every rule of a drawn one; false (with the box
  // keeping a question of its own) when no draw kept its answer off the other boxes and its options distinct.
  bool AskFact(const Fact& fact);

  int GetAnswer() const { return answer; }
  int GetPoints() const { return points; }
  // Every "?" of the question label becomes the answer.
  void RevealAnswer();
  // The question as it is shown, term by term, and when it was asked: a larger number is a newer question, of
  // whichever box (0: none asked yet).
  const ShownEquation& Shown() const { return shown; }
  unsigned long AskedNumber() const { return askedNumber; }
  // The question as it reads when solved ("7 x 8 = 56"); in true/false the true equation.
  const std::string& SolvedQuestion() const { return solvedQuestion; }
  // The question now on the box, with its terms and when it appeared, for the record of answers.
  const AskedQuestion& Asked() const { return asked; }

  // The points that an answer scored, as "+12 points (+16 bonus!)" in the game's language; no bracket when bonus is 0.
  void ShowPoints(int base, int bonus);
  std::string GetPointsWithCombo(int base, int bonus) const;

  // Fills the four option buttons; `questionType` is the hidden term as drawn (0 to 4). Asks anew when it cannot.
  void GenerateChoices(int questionType, int minValue, int maxValue);
  void SetChoiceButtonText(int choiceIndex, int value);

  // Classic boxes slide in, fall, reveal their answer once below the robot and are destroyed off screen.
  void FixedUpdate() override;

  int answer = 0;  // the hidden term; in true/false 1 for a true equation, -1 for a false one
  Ref<Text> text;        // where the question is shown (the laser's label in true/false)
  Ref<Text> answerText;  // the game panel's answer label; the question in multiple choice
  CalculationType calculationType = CalculationType::SUMMATION;
  bool movingHorizontally = true;
  float horizontalMoveCofactor = 1;  // +1 slides right, -1 left
  float horizontalMoveTimer = 0;     // seconds slid so far
  float horizontalMoveTime = 0;      // seconds to slide
  float fallSpeed = 1;               // world units per second, downwards; set by the template
  float fallSpeedFactor = 1;         // the share of fallSpeed it falls at (a gentle start slows it)
  ObjectRef robot;
  int points = 0;  // what a right answer is worth before the spree bonus
  Ref<Text> pointsText;
  int difficulty = 0;
  Ref<GameHost> gameManager;
  GameMode gameMode = GameMode::CLASSIC;
  std::array<Ref<Text>, 4> choiceButtonTexts;
  std::array<int, 4> choiceButtonValues{};

 private:
  struct Terms {
    int left = 0;
    int right = 0;
    int result = 0;
  };

  // Asks questions of `operation` until one fits; after MAX_QUESTION_DRAWS keeps the last, with a warning.
  void AskUntilFits(CalculationType operation, bool avoidSameAnswer);
  // One question; false when its options could not be made distinct.
  bool PoseQuestion(CalculationType operation);
  Terms DrawTerms(CalculationType operation) const;
  // The terms as asked: those drawn, or the fact's while one is asked.
  Terms TermsToAsk(CalculationType operation) const;
  void PoseTrueFalse(CalculationType operation, const Terms& terms);
  bool PoseHiddenTerm(CalculationType operation, const Terms& terms);
  // Draws the four options; false (after writing the last attempt) when they never came out distinct.
  bool FillChoices(CalculationType operation, int questionType, int minValue, int maxValue);
  bool SameAnswerAsAnotherBox() const;
  std::string PointsText(int base, int bonus) const;
  bool IsOpen();
  void LeaveOpenList();

  // Keeps the question just posed: as asked, for the record of answers, and as shown, for reading it aloud.
  void Remember(CalculationType operation, const Terms& terms, QuestionType hidden, int shownResult,
                bool hasHiddenTerm);

  std::string solvedQuestion;
  AskedQuestion asked;
  ShownEquation shown;
  unsigned long askedNumber = 0;
  const Fact* factToAsk = nullptr;  // set during AskFact
};
