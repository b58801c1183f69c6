// GameManager: owns a run and the menus around it. Its methods are split by concern, all under this header:
//   run/game_manager.cpp           the field table (scene fields and the state dump)
//   run/run_control.cpp            engine steps, start, pause, restart, back key, panels
//   run/keyboard_play.cpp          keys during a run
//   run/spawning.cpp               boxes, the open-box list and the difficulty ramp
//   run/answers.cpp                typed, chosen and true/false answers
//   run/scoring.cpp                points, sprees, high and last scores, achievements
//   run/failure.cpp                the red mask, the continue offer and the run's end card
//   run/weak_fact_questions.cpp    missed and weakest facts asked again
//   menus/menu_settings.cpp        mode, calculations, difficulty, sound, music, leaderboard buttons
//   menus/customization.cpp        the organ colours
//   menus/menu_texts.cpp           labels, captions and hints in the chosen language
//   store/initialize_settings.cpp  first-run defaults of the store
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/xml_parser.h"
#include "platform/component.h"
#include "progress/fact.h"
#include "run/game_host.h"
#include "run/game_types.h"

class Animator;
class CanvasGroup;
class Image;
class Laser;
class Leaderboard;
class ProgressRecord;
class QuestionPlatform;
class RawImage;
class RectTransform;
class Robot;
class Slider;
class SoundManager;
class SpriteRenderer;
class Text;
class WeakFacts;

class GameManager : public GameHost {
 public:
  static constexpr float SPAWN_BOX_TIME = 6.0f;             // seconds of game time between classic boxes
  static constexpr float INCREASE_DIFFICULTY_TIME = 20.0f;  // seconds of game time between difficulty steps
  static constexpr int NUMBER_OF_ROBOT_COLOR_SETS = 10;
  static constexpr int NUMBER_OF_LANGUAGES = XMLParser::NUMBER_OF_LANGUAGES;
  static constexpr int MAX_NUMBER_OF_CORRECT_SPREE = 15;
  static constexpr float MAX_SOUND_PITCH_INCREASE = 0.5f;
  static constexpr float FIXED_DELTA_TIME = 0.02f;  // the configured physics step; slow motion only borrows it
  static constexpr int MIN_DIFFICULTY = 1;          // below this the questions cannot be drawn

  // What a right answer scored: the answer's own points and the spree bonus, added once.
  struct PointsAward {
    int base = 0;
    int bonus = 0;
  };

  static void Reflect(TypeBuilder<GameManager>& t);

  // --- engine steps and run control ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void ActivatePanel(CanvasGroup* group, bool active);
  // The menu, pause, customization, game and continue panels: this one shown, the others hidden.
  void ShowOnlyPanel(const CanvasGroup* shown);
  void ClickStart();
  void ClickPause();
  void ClickRestart() override;
  void ClickBackButton();
  bool IsGamePaused() const { return paused; }
  void ManageAndroidStuff();
  // The continue panel is on screen (between AskToContinue and its close).
  bool IsContinueOffered() const;
  bool IsCustomizationOpen() const { return customizationOpen; }

  // --- spawning and the difficulty ramp ---
  void SpawnBox();
  void IncreaseDifficulty();
  void AddPlatformToList(QuestionPlatform* platform);
  void DeletePlatformFromList(QuestionPlatform* platform) override;
  // The classic boxes that can still be answered, oldest first; destroyed boxes are dropped first.
  const std::vector<Ref<QuestionPlatform>>& OpenPlatforms() override;

  // --- answers ---
  void PressNumber(std::string input);
  void ClickDeleteButton();
  void CheckClassicAnswers();
  void ClickMultipleChoiceButton(int index);
  // choiceIndex -1: an answer counted right without a choice (the continue).
  void CheckMultipleChoiceAnswer(int choiceIndex);
  void CheckAnswerTrueFalse(bool left, bool correctedByExtraLife);
  std::array<Ref<Text>, 4>& GetChoiceButtonsTexts() override { return choiceButtonTexts; }

  // --- the record of answers ---
  // A classic box fell past the robot unanswered.
  void RecordMissedQuestion(const QuestionPlatform& box) override;

  // --- scoring, sprees and achievements ---
  void IncreaseCorrectAnswerSpree();
  void ResetCorreectAnswerSpree(bool changePitch) override;
  void DetectSpreeAchievement();
  void DetectScoreAchievement();
  void DetectColorfulAchievement();
  // 0 for a value outside the three modes; the setters then write nothing.
  int GetHighScore(GameMode mode) const override;
  void SetHighScore(GameMode mode, int score);
  int GetLastScore(GameMode mode) const;
  void SetLastScore(GameMode mode, int score);
  int GetScore() const override { return currentScore; }
  int GetCorrectAnswersSpree() const { return correctAnswerSpree; }

  // --- failure and the continue offer ---
  void SetRedMask(float ratio) override;
  void AskToContinue() override;
  void ClickContinueWithExtraLife();
  void ContinueWithExtraLifeSuccessful();
  void CheckMultipleChoiceAnswerDelayedForExtraLife();
  void ClickDeclineToContinueWithExtraLife();
  // The card of the run's last seconds, after the head flew off: the score, and "New record!" when it is one.
  void ShowRunEnd() override;

  // --- menu settings ---
  void SetGameModeButton();
  void ClickChangeGameMode(int index);
  void ClickCalculationButton(int index);
  void ChangeDifficulty();
  void ClickLockDifficultyButton();
  void ClickSoundButton();
  void ClickMusicButton();
  void ClickLeaderboardButton();
  void ClickAchievementButton();

  // --- customization ---
  void LoadCurrentOrgans();
  std::array<int, NUMBER_OF_ORGANS>& GetCurrentOrgans() override { return currentOrganColors; }
  void SaveChosenOrgans();
  void ClickCustomizationPanel();
  void DeactivateRobotStuffForCustomization();
  void ClickLeftOrganArrow(int organIndex);
  void ClickRightOrganArrow(int organIndex);

  // --- menu texts ---
  void SetMenuTexts();
  void ChangeHint();
  void ChangeLanguage();

  // First-run set-up of the store, then the language tables.
  void InitializeSettings();
  const XMLParser* GameTexts() const override { return parser.get(); }

  // --- read by the shell, the automation and tests ---
  int GetDifficulty() const { return difficulty; }
  bool IsGameStarted() const { return gameStarted; }
  GameMode GetGameMode() const { return gameMode; }
  Robot* GetRobot() const { return robot.get(); }
  // The single box of a multiple-choice or true/false run; null between boxes and in a classic run.
  QuestionPlatform* GetOnlyPlatform() const { return onlyPlatform.get(); }
  Text* GetAnswerText() const { return answerText.get(); }
  // The open-box list as it stands, before OpenPlatforms drops the destroyed boxes.
  const std::vector<Ref<QuestionPlatform>>& QuestionPlatformList() const { return questionPlatforms; }

 private:
  // --- fields, in the order the game's design lists them (Reflect names them for the scene and the dump) ---
  ObjectRef boxSummation, boxSubtraction, boxMultiplication, boxDivision;  // templates of the classic boxes
  ObjectRef boxMultipleChoice;
  ObjectRef boxTrueFalse;
  ObjectRef platformTrue, platformFalse;  // templates, then in a true/false run the platforms made from them
  std::array<Vector3, 2> spawnPositions{};
  int difficulty = 0;
  std::vector<Ref<QuestionPlatform>> questionPlatforms;  // classic boxes still to answer, oldest first
  Ref<QuestionPlatform> onlyPlatform;
  Ref<Text> answerText;
  Ref<Text> firstBoxHint;
  Ref<Text> scoreText;
  Ref<Text> difficultyText;
  Ref<Text> difficultySliderText;
  Ref<Text> dialogueText;
  int currentScore = 0;
  Ref<Robot> robot;
  bool gameStarted = false;
  float spawnBoxTimer = 0;            // seconds of game time
  float increaseDifficultyTimer = 0;  // seconds of game time
  Ref<CanvasGroup> groupPause, groupMenu, groupCustomization, groupGame, groupContinue;
  Ref<CanvasGroup> groupGameClassic, groupGameMultipleChoice, groupGameTrueFalse;
  std::array<Ref<Text>, 4> choiceButtonTexts;
  Ref<Slider> difficultySlider;
  Ref<SpriteRenderer> laserSprite;  // its object also carries the Laser
  std::array<bool, 4> calculationsEnabled{};  // by CalculationType
  std::array<Ref<CanvasGroup>, 4> calculationButtons;
  bool difficultyLocked = false;
  Sprite spriteLocked, spriteUnlocked;
  Ref<Image> difficultyLockImage;
  Ref<Image> sliderBG;
  Ref<Animator> canvasAnimator;
  std::array<int, NUMBER_OF_ORGANS> currentOrganColors{};  // colour set 0..9 by Organ
  bool paused = false;
  ObjectRef mask;
  Ref<XMLParser> parser;
  std::string difficultyExtraText;
  std::array<std::string, XMLParser::NUMBER_OF_HINTS> hints;
  int currentHint = 0;
  Ref<RawImage> redMask2;
  Ref<SoundManager> soundManager;
  Sprite soundOn, soundOff, musicOn, musicOff;
  int correctAnswerSpree = 0;
  int correctAnswerSpreeForAchievements = 0;  // not capped
  Ref<Leaderboard> leaderboard;
  GameMode gameMode = GameMode::CLASSIC;
  // Set while the customization view is open; the back key leaves the view only then.
  bool customizationOpen = false;
  ObjectRef correctionText;  // template: the solved question shown after a wrong answer
  ObjectRef shownSolution;   // the copy of it on screen, replaced by the next one
  Ref<CanvasGroup> endCard;  // the game panel's "EndCard"
  bool answeringForPlayer = false;  // while the continue answers a classic box
  // The player's missed and weakest facts, for a run with either weak-facts switch on; null otherwise.
  std::shared_ptr<WeakFacts> weakFacts;
  ObjectRef continueKeys;           // the key caps beside the continue's Yes
  Ref<Image> soundButton, musicButton;
  std::array<ObjectRef, 2> serviceButtons;  // the leaderboard's and the achievements' buttons
  // The game panel's "SpreeMeter" and the parts of it that show the spree.
  struct SpreeMeterParts {
    Ref<CanvasGroup> group;
    Ref<RectTransform> fill;
    ObjectRef flame;
    Ref<Text> count;
  } spreeMeter;

  void RequireSceneFields();
  void FindPanelParts();
  void HandleBackKey();
  void HandleKeys();
  void HandleKey(const std::string& key);
  void HandleTrueFalseTap();
  void StartSingleBoxRun(const ObjectRef& boxTemplate);
  void MakeTrueFalsePlatforms();
  // The typed number stands in the classic pad's own answer field, not on the seat's board.
  void PlaceAnswerTextInClassicField();
  void ShowFirstBoxHint();
  // Classic boxes slide in along the top strip: there the HUD stands lower, in the side columns.
  void LowerHudForClassic();
  void ShowRunPictures(bool shown);
  void RestoreTime();
  CalculationType DrawCalculation() const;
  GameObject* BoxTemplate(CalculationType calculation) const;
  PointsAward ScoreRightAnswer(int base);
  void RightMultipleChoiceAnswer(int value, bool forced);
  void WrongMultipleChoiceAnswer(std::optional<int> chosen);
  void RightTrueFalseAnswer(bool left);
  void WrongTrueFalseAnswer(bool left);
  void AnswerHighestBox();
  // After the score counted the answer and before the box asks its next question.
  void RecordAnswer(const QuestionPlatform& box, std::optional<int> given, bool correct, bool helped);
  // Null in an engine set up without the record, as most tests set theirs up.
  ProgressRecord* Record() const;
  // --- weak facts (run/weak_fact_questions.cpp) ---
  void StartWeakFacts();
  // The fact the next question should ask, if one is due and may be asked at this difficulty.
  std::optional<Fact> WeakFactToAsk() const;
  // Puts `fact` (if any) on the box that was just given a question, and counts the question.
  void AskWeakFact(QuestionPlatform& box, const std::optional<Fact>& fact);
  void NoteMissedFact(const QuestionPlatform& box);
  void CelebrateRightAnswer(const GameObject& questionHolder);
  void ShowRightAnswer(Vector3 where);
  Vector3 ChoiceQuestionSpot() const;
  void UpdateSpreeMeter();
  void SetLaserDrawn(bool drawn);
  bool HeadFlying() const;
  Laser* GetLaser() const;
  void PlayClick();
  void UpdateScoreText();
  void UpdateDifficultyText();
  void UpdateDifficultySliderText();
  void UpdateSliderBackground();
  void UpdateLockImage();
  void SetCalculationButtonLook(int index);
  void ToggleAudioSetting(const char* key, Image& button, const Sprite& on, const Sprite& off, int player);
  void SetModePictures(bool seat);
  void StepOrganColor(int organIndex, int step);
  const std::string& Element(int index) const;
  std::string Caption(int element, int number) const;
  // The colon after a caption as the language writes it (French sets a no-break space before it).
  const std::string& Colon() const;
  void SetLabel(CanvasGroup* panel, const char* path, const std::string& text);
};
