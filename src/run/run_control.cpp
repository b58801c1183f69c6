// The run controller's frame: creation, first frame, frame and physics steps, panels, start, pause, restart.
#include <algorithm>
#include <array>
#include <utility>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/sprite_renderer.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/leaderboard.h"
#include "presentation/sound_manager.h"
#include "progress/progress_record.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "robot/robot.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

namespace {

constexpr const char* CALCULATION_BUTTONS[] = {"Operations/Summation", "Operations/Subtraction",
                                               "Operations/Multiplication", "Operations/Division"};
constexpr const char* CALCULATION_KEYS[] = {StoreKey::SUMMATION, StoreKey::SUBTRACTION, StoreKey::MULTIPLICATION,
                                            StoreKey::DIVISION};

// The game service's buttons, which this platform has no service for.
constexpr std::array<const char*, 2> SERVICE_BUTTONS{"LeaderboardButton", "AchievementButton"};

constexpr Vector3 CLASSIC_ROBOT_START{0, 10.49f, 0};
// How far a classic run lowers the HUD, in canvas pixels at the reference size (the UI generator's
// CLASSIC_HUD_DROP), and what it lowers.
constexpr float CLASSIC_HUD_DROP = 186;
constexpr const char* HUD_OBJECTS[] = {"ScoreBack", "Score", "DifficultyBack", "Difficulty", "SpreeMeter",
                                       "GentleStart"};
constexpr Vector3 SINGLE_BOX_POSITION{0, 4, 0};
constexpr float TRUE_FALSE_PLATFORM_X = 2.35f;
constexpr float TRUE_FALSE_PLATFORM_Y = 5;
constexpr float PLATFORM_ROTATION = 90;  // degrees: the girders stand upright at the sides
constexpr float CAMERA_SIZE = 5;
constexpr float TALL_SCREEN_CAMERA_SIZE = 5.62f;  // true/false on screens taller than 2:1
constexpr float TALL_UI_ASPECT = 1.9f;
constexpr float TALL_UI_MATCH = 0.12f;
constexpr float MASK_SCALE_PLAYING = 570;
constexpr float MASK_SCALE_PAUSED = 5700;
constexpr float HINT_PERIOD = 8;  // seconds of game time
constexpr float BACK_TO_MENU_DELAY = 0.35f;
constexpr float TAP_BAND_BOTTOM = 0.25f;  // fractions of the screen's height
constexpr float TAP_BAND_TOP = 0.85f;
constexpr float TAP_LEFT_EDGE = 0.4f;  // fractions of the screen's width
constexpr float TAP_RIGHT_EDGE = 0.6f;

#ifdef __ANDROID__
constexpr bool HAS_KEYBOARD = false;
#else
constexpr bool HAS_KEYBOARD = true;
#endif

// Every picture at and below `root`, so a picture made of parts shows and hides as one.
void SetPicturesDrawn(const GameObject* root, bool drawn) {
  if (!root) return;  // a part already logged as missing
  if (auto* picture = root->GetComponent<SpriteRenderer>()) picture->enabled = drawn;
  for (const GameObject* child : root->Children()) SetPicturesDrawn(child, drawn);
}

float ScreenAspect() { return static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()); }

}  // namespace

void GameManager::Awake() {
  RequireSceneFields();
  InitializeSettings();
  SetGameModeButton();
  SetMenuTexts();
  LoadCurrentOrgans();
  FindPanelParts();
}

// The panels, templates and laser the scene file hands over. A GameManager comes only with a scene file, so
// this runs while the scene loads, and a file without one of them is refused.
void GameManager::RequireSceneFields() {
  for (const auto& [panel, field] :
       {std::pair{&groupPause, "groupPause"}, std::pair{&groupMenu, "groupMenu"},
        std::pair{&groupCustomization, "groupCustomization"}, std::pair{&groupGame, "groupGame"},
        std::pair{&groupContinue, "groupContinue"}})
    RequireSet(*this, *panel, field);
  for (const auto& [boxTemplate, field] :
       {std::pair{&boxSummation, "boxSummation"}, std::pair{&boxSubtraction, "boxSubtraction"},
        std::pair{&boxMultiplication, "boxMultiplication"}, std::pair{&boxDivision, "boxDivision"},
        std::pair{&boxMultipleChoice, "boxMultipleChoice"}, std::pair{&boxTrueFalse, "boxTrueFalse"},
        std::pair{&platformTrue, "platformTrue"}, std::pair{&platformFalse, "platformFalse"},
        std::pair{&correctionText, "correctionText"}})
    RequireSet(*this, *boxTemplate, field);
  if (RequireSet(*this, laserSprite, "laserSprite")) {
    RequireIn<Laser>(*this, *laserSprite->gameObject, "");
    RequireIn<Animator>(*this, *laserSprite->gameObject, "");
  }
  // Taken at the first frame, when a copy brought over from the last scene has sent the new one away.
  RequireObjectOfType<SoundManager>(*this, "SoundManager");
}

// The parts of the panels that the run and the menus write to, found once the scene is whole.
void GameManager::FindPanelParts() {
  GameObject& gamePanel = *groupGame->gameObject;
  answerText = RequireIn<Text>(*this, gamePanel, "AnswerText");
  firstBoxHint = RequireIn<Text>(*this, gamePanel, "ClassicMode/FirstBoxHint");
  scoreText = RequireIn<Text>(*this, gamePanel, "Score");
  difficultyText = RequireIn<Text>(*this, gamePanel, "Difficulty");
  redMask2 = RequireIn<RawImage>(*this, gamePanel, "RedMask2");
  endCard = RequireIn<CanvasGroup>(*this, gamePanel, "EndCard");
  GameObject& meter = *RequireChildOf(*this, gamePanel, "SpreeMeter");
  spreeMeter = {RequireIn<CanvasGroup>(*this, meter, ""),
                RequireIn<RectTransform>(*this, meter, "Track/Fill"), RequireChildOf(*this, meter, "Flame"),
                RequireIn<Text>(*this, meter, "Count")};
  GameObject& menuPanel = *groupMenu->gameObject;
  for (int k = 0; k < 4; ++k)
    calculationButtons[k] = RequireIn<CanvasGroup>(*this, menuPanel, CALCULATION_BUTTONS[k]);
  difficultySlider = RequireIn<Slider>(*this, menuPanel, "DifficultySlider");
  sliderBG = RequireIn<Image>(*this, menuPanel, "DifficultySlider/Background2");
  difficultyLockImage = RequireIn<Image>(*this, menuPanel, "DifficultySlider/LockButton");
  soundButton = RequireIn<Image>(*this, menuPanel, "SoundButton");
  musicButton = RequireIn<Image>(*this, menuPanel, "MusicButton");
  for (size_t k = 0; k < serviceButtons.size(); ++k)
    serviceButtons[k] = RequireFound(*this, SERVICE_BUTTONS[k]);
  continueKeys = RequireChildOf(*this, *groupContinue->gameObject, "Keys");
  canvasAnimator = RequireIn<Animator>(*this, *RequireFound(*this, "Canvas"), "");
  mask = RequireFound(*this, "Mask");
  leaderboard = RequireObjectOfType<Leaderboard>(*this, "Leaderboard");
}

void GameManager::Start() {
  RestoreTime();
  Time::SetTargetFrameRate(60);
  spawnPositions = {Vector3{5, 9.72f, 0}, Vector3{-5, 9.72f, 0}};
  questionPlatforms.clear();
  UpdateScoreText();

  Store& store = Engine::Current().GetStore();
  for (int k = 0; k < 4; ++k) {
    calculationsEnabled[k] = store.GetInt(CALCULATION_KEYS[k]) == 1;
    SetCalculationButtonLook(k);
  }

  difficultySlider->SetValue(static_cast<float>(difficulty));
  UpdateLockImage();
  UpdateSliderBackground();

  UpdateSpreeMeter();
  // The key caps beside the continue's Yes only where a keyboard is the usual thing to have.
  continueKeys->SetActive(HAS_KEYBOARD);

  currentHint = 0;
  dialogueText->text = hints[0];
  InvokeRepeating("ChangeHint", HINT_PERIOD, HINT_PERIOD);

  soundManager = Scene::FindObjectOfType<SoundManager>();
  bool soundsEnabled = store.GetInt(StoreKey::SOUNDS_ENABLED) == 1;
  bool musicEnabled = store.GetInt(StoreKey::MUSICS_ENABLED) == 1;
  soundButton->sprite = soundsEnabled ? soundOn : soundOff;
  musicButton->sprite = musicEnabled ? musicOn : musicOff;
  soundManager->Mute(0, soundsEnabled);
  soundManager->Mute(1, musicEnabled);
  soundManager->StopLoopSound();  // a burn cut short by the last reload must not go on sizzling

  ShowOnlyPanel(groupMenu.get());
  SetLaserDrawn(false);
  if (Camera* camera = Camera::Main()) camera->orthographicSize = CAMERA_SIZE;
  if (ScreenAspect() >= TALL_UI_ASPECT)
    RequireObjectOfType<CanvasScaler>(*this, "CanvasScaler")->matchWidthOrHeight = TALL_UI_MATCH;
  DetectScoreAchievement();
  ManageAndroidStuff();
  Screen::KeepAwake(false);  // the menu may let the screen sleep
}

void GameManager::Update() {
  if (gameStarted) {
    if (spawnBoxTimer > SPAWN_BOX_TIME && gameMode == GameMode::CLASSIC) {
      SpawnBox();
      spawnBoxTimer = 0;
    }
    if (!difficultyLocked && increaseDifficultyTimer > INCREASE_DIFFICULTY_TIME) {
      IncreaseDifficulty();
      increaseDifficultyTimer = 0;
    }
    if (gameMode == GameMode::TRUE_FALSE) HandleTrueFalseTap();
    increaseDifficultyTimer += Time::DeltaTime();
  }
  ShowFirstBoxHint();
  HandleBackKey();
  HandleKeys();
}

// Until the first right answer takes the robot off its starting hook, the empty answer field says what to do.
void GameManager::ShowFirstBoxHint() {
  bool waiting = gameStarted && gameMode == GameMode::CLASSIC && robot->OnStartHook();
  firstBoxHint->enabled = waiting && answerText->text.empty();
}

void GameManager::FixedUpdate() { spawnBoxTimer += Time::DeltaTime(); }

void GameManager::HandleBackKey() {
  if (!Engine::Current().GetInput().BackKeyDown()) return;
  if (gameStarted) ClickPause();
  if (customizationOpen) ClickBackButton();
}

void GameManager::HandleTrueFalseTap() {
  const Input& input = Engine::Current().GetInput();
  // A tap on a widget, or while the offer waits for its own buttons, is not an answer.
  if (!input.PointerDown() || paused || input.pointerOverUi || IsContinueOffered()) return;
  // As fractions of the screen, so a tap exactly on an edge compares equal to it and does nothing.
  Vector2 p = input.PointerPosition();
  float fx = p.x / static_cast<float>(Screen::Width());
  float fy = p.y / static_cast<float>(Screen::Height());
  if (!(fy > TAP_BAND_BOTTOM && fy < TAP_BAND_TOP)) return;
  if (fx < TAP_LEFT_EDGE) {
    CheckAnswerTrueFalse(true, false);
  } else if (fx > TAP_RIGHT_EDGE) {
    CheckAnswerTrueFalse(false, false);
  }
}

void GameManager::ActivatePanel(CanvasGroup* group, bool active) {
  group->alpha = active ? 1.0f : 0.0f;
  group->blocksRaycasts = active;
  group->interactable = active;
}

void GameManager::ShowOnlyPanel(const CanvasGroup* shown) {
  for (CanvasGroup* group :
       {groupMenu.get(), groupPause.get(), groupCustomization.get(), groupGame.get(), groupContinue.get()})
    ActivatePanel(group, group == shown);
}

bool GameManager::IsContinueOffered() const { return groupContinue->interactable; }

Laser* GameManager::GetLaser() const { return laserSprite->GetComponent<Laser>(); }

bool GameManager::HeadFlying() const { return robot->isHeadFlying(); }

void GameManager::RestoreTime() {
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(FIXED_DELTA_TIME);
}

void GameManager::ClickStart() {
  if (gameStarted) return;  // the menu is gone once a run is on
  SaveChosenOrgans();
  DetectColorfulAchievement();
  customizationOpen = false;
  // Started from the customization view: the run decides what the robot shows, not the view's timers.
  CancelInvoke("DeactivateRobotStuffForCustomization");
  CancelInvoke("SetGameModeButton");
  StartWeakFacts();  // before the run's own row: the last run is the one before this
  if (ProgressRecord* record = Record()) record->RunStarted(gameMode);
  Laser* laser = GetLaser();
  laser->enabled = true;
  robot->StartGame(true, gameMode);
  switch (gameMode) {
    case GameMode::CLASSIC:
      robot->gameObject->SetPosition(CLASSIC_ROBOT_START);
      PlaceAnswerTextInClassicField();
      LowerHudForClassic();
      firstBoxHint->text = parser->GameText("FirstBoxHint");
      break;
    case GameMode::TRUE_FALSE:
      StartSingleBoxRun(boxTrueFalse);
      MakeTrueFalsePlatforms();
      robot->SetTarget(platformTrue.get(), true);
      if (ScreenAspect() > 2)
        if (Camera* camera = Camera::Main()) camera->orthographicSize = TALL_SCREEN_CAMERA_SIZE;
      break;
    case GameMode::MULTIPLE_CHOICE:
      StartSingleBoxRun(boxMultipleChoice);
      break;
  }
  laser->SetGameMode(gameMode, platformTrue.get(), platformFalse.get());
  laser->PlaceEmitters();  // the true/false camera may have widened the view
  laser->GetComponent<Animator>()->Play("LaserStart");
  gameStarted = true;
  Screen::KeepAwake(true);
  spawnBoxTimer = SPAWN_BOX_TIME / 2;  // the first classic box comes after about half a period
  increaseDifficultyTimer = 0;
  ShowOnlyPanel(groupGame.get());
  SetLaserDrawn(true);
  difficulty = std::max(MIN_DIFFICULTY, static_cast<int>(difficultySlider->Value()));
  UpdateDifficultyText();
  canvasAnimator->SetTrigger("SwitchToGame");
  PlayClick();
}

void GameManager::StartSingleBoxRun(const ObjectRef& boxTemplate) {
  GameObject* box = Engine::Current().Instantiate(*boxTemplate, SINGLE_BOX_POSITION, 0);
  onlyPlatform = RequireIn<QuestionPlatform>(*this, *box, "");
  if (gameMode == GameMode::MULTIPLE_CHOICE) {
    robot->animator->SetInteger("GameMode", 1);
    for (const char* path : {"Seat", "Seat/BoxBackground"})
      RequireIn<SpriteRenderer>(*this, *robot->gameObject, path)->enabled = true;
  }
  SpawnBox();
}

// The slot lies in the classic part of the game panel, which fills the panel as the label's parent does, so its
// rectangle is the label's as it stands.
void GameManager::PlaceAnswerTextInClassicField() {
  const GameObject* slot = RequireChildOf(*this, *groupGameClassic->gameObject, "AnswerSlot");
  const auto* from = RequireIn<RectTransform>(*this, *slot, "");
  auto* to = RequireIn<RectTransform>(*this, *answerText->gameObject, "");
  to->anchorMin = from->anchorMin;
  to->anchorMax = from->anchorMax;
  to->pivot = from->pivot;
  to->sizeDelta = from->sizeDelta;
  answerText->gameObject->localPosition = slot->localPosition;
}

void GameManager::LowerHudForClassic() {
  for (const char* name : HUD_OBJECTS)
    RequireChildOf(*this, *groupGame->gameObject, name)->localPosition.y -= CLASSIC_HUD_DROP;
}

void GameManager::MakeTrueFalsePlatforms() {
  Engine& engine = Engine::Current();
  GameObject* left = engine.Instantiate(*platformTrue, {-TRUE_FALSE_PLATFORM_X, TRUE_FALSE_PLATFORM_Y, 0}, PLATFORM_ROTATION);
  GameObject* right = engine.Instantiate(*platformFalse, {TRUE_FALSE_PLATFORM_X, TRUE_FALSE_PLATFORM_Y, 0}, PLATFORM_ROTATION);
  platformTrue = left;
  platformFalse = right;
}

void GameManager::ClickPause() {
  paused = !paused;
  Time::SetTimeScale(paused ? 0.0f : 1.0f);
  Screen::KeepAwake(!paused);
  ShowOnlyPanel(paused ? groupPause.get() : groupGame.get());
  mask->localScale.y = paused ? MASK_SCALE_PAUSED : MASK_SCALE_PLAYING;
  robot->ClearSparkles();
  ShowRunPictures(!paused);
  if (!paused)
    for (QuestionPlatform* box : Scene::FindObjectsOfType<QuestionPlatform>()) box->AskAgain();
  PlayClick();
  soundManager->StopLoopSound();
}

// The laser, the platform lasers and the laser's question hide while paused, so no question can be read.
void GameManager::ShowRunPictures(bool shown) {
  SetLaserDrawn(shown);
  if (gameMode == GameMode::TRUE_FALSE) {
    // Each wall beam with its glow.
    for (const ObjectRef* platform : {&platformFalse, &platformTrue})
      SetPicturesDrawn(RequireChildOf(*this, **platform, "TrueFalseLaser/Sprite"), shown);
  }
  RequireIn<Text>(*this, *laserSprite->gameObject, "QuestionText")->enabled = shown;
}

// The beam with its glow and emitters, all or nothing; the plate under it carries the true/false equation only.
void GameManager::SetLaserDrawn(bool drawn) {
  SetPicturesDrawn(laserSprite->gameObject, drawn);
  RequireIn<SpriteRenderer>(*this, *laserSprite->gameObject, "QuestionPlate")->enabled =
      drawn && gameMode == GameMode::TRUE_FALSE;
}

void GameManager::ClickRestart() {
  if (currentScore > GetHighScore(gameMode)) SetHighScore(gameMode, currentScore);
  SetLastScore(gameMode, currentScore);
  Engine::Current().GetStore().Flush();
  if (ProgressRecord* record = gameStarted ? Record() : nullptr) record->RunEnded(currentScore);
  ResetCorreectAnswerSpree(true);
  RestoreTime();
  soundManager->StopLoopSound();
  Engine::Current().LoadScene("Game");
}

void GameManager::ClickBackButton() {
  customizationOpen = false;
  Invoke("SetGameModeButton", BACK_TO_MENU_DELAY);
  canvasAnimator->SetTrigger("SwitchMenu");
  SaveChosenOrgans();
  DetectColorfulAchievement();
  PlayClick();
}

void GameManager::ManageAndroidStuff() {
  for (const ObjectRef& button : serviceButtons) button->SetActive(false);
}

void GameManager::PlayClick() {
  // Taken in the first frame just after the slider is set, so the slider's first change makes no click.
  if (soundManager) soundManager->PlaySound(SoundType::BUTTON_CLICK);
}
