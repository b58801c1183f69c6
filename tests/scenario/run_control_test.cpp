// The run's frame on the real scene: start, back key, restart and the scene that comes back, slow motion leftovers.
#include "scenario/game_scene.h"

#include <fstream>
#include <sstream>

#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/physics_components.h"
#include "platform/sprite_renderer.h"
#include "presentation/sound_manager.h"
#include "support/temp_folder.h"

namespace game_scene {
namespace {

// Plays the real scene through presses, keys and direct calls, then reads back panels, labels,
// time, the store and sprites. A test first brings the scene up with Load, LoadMode or StartRun;
// screen size and a replacement store are set before that, so the scene starts with them. A
// restart is complete only after FinishReload, and objects found before it belong to the old
// scene, so they are looked up again. Time is static and outlives a scene, which is why several
// tests check that its scale and step come back.
class RunControlTest : public GameSceneTest {
 protected:
  std::string CanvasState() { return Scene::Find("Canvas")->GetComponent<Animator>()->CurrentState(); }
};

TEST_F(RunControlTest, TheSceneComesUpWithTheMenuAloneAtNormalSpeed) {
  Load();
  EXPECT_TRUE(Shown("MenuPanel"));
  for (const char* hidden : {"PausePanel", "CustomizationPanel", "GamePanel", "ContinuePanel"})
    EXPECT_EQ(Panel(hidden).alpha, 0) << hidden;
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Label("GamePanel/Score"), Caption(12, 0));
  EXPECT_FALSE(Scene::Find("Laser")->GetComponent<SpriteRenderer>()->enabled);
  EXPECT_EQ(Camera::Main()->orthographicSize, 5);
  EXPECT_EQ(Scene::Find("LeaderboardButton"), nullptr);
  EXPECT_EQ(Scene::Find("AchievementButton"), nullptr);
}

TEST_F(RunControlTest, PlayShowsTheGameViewWithTheSlidersDifficultyAndTheLaser) {
  // The stored 12 has to travel through the slider into the run: the checks below read it from the
  // game and from its caption.
  LoadMode(GameMode::CLASSIC, {{"Difficulty", 12}});
  Press("MenuPanel/PlayButton");
  EXPECT_TRUE(Game().IsGameStarted());
  EXPECT_TRUE(Shown("GamePanel"));
  EXPECT_FALSE(Shown("MenuPanel"));
  EXPECT_EQ(Game().GetDifficulty(), 12);
  EXPECT_EQ(Label("GamePanel/Difficulty"), Caption(6, 12));
  EXPECT_TRUE(Scene::Find("Laser")->GetComponent<SpriteRenderer>()->enabled);
  EXPECT_TRUE(TheLaser().enabled);
  EXPECT_EQ(TheLaser().gameMode, GameMode::CLASSIC);
}

TEST_F(RunControlTest, TheReturnKeyStartsARunFromTheMenu) {
  LoadMode(GameMode::MULTIPLE_CHOICE);
  Key("Return");
  EXPECT_TRUE(Game().IsGameStarted());
  EXPECT_NE(Game().GetOnlyPlatform(), nullptr);
}

TEST_F(RunControlTest, TheBackKeyInTheMenuWithTheViewClosedDoesNothing) {
  Load();
  // Kept as a copy from before the key, so the test needs no fixed state name; the second of play
  // gives a wrongly started slide time to show.
  std::string state = CanvasState();
  Key("Escape");
  RunFor(1);
  EXPECT_EQ(CanvasState(), state);
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Game().IsGamePaused());
}

TEST_F(RunControlTest, TheBackKeyLeavesTheCustomizationViewOnceAndNeverAgain) {
  Load();
  Press("MenuPanel/CustomizationButton");
  // The slide gets its full time before the state is read and before the next key, so the back key
  // meets a view that has finished opening.
  RunFor(SLIDE_TIME);
  EXPECT_EQ(CanvasState(), "ToCustomization");
  Key("Escape");
  RunFor(SLIDE_TIME);
  EXPECT_EQ(CanvasState(), "ToMenu");
  EXPECT_FALSE(Game().IsCustomizationOpen());
  Key("Escape");
  RunFor(SLIDE_TIME);
  EXPECT_EQ(CanvasState(), "ToMenu") << "a second back key must not slide the view in again";
}

TEST_F(RunControlTest, TheBackKeyPausesAndResumesARun) {
  StartRun(GameMode::CLASSIC);
  Key("Escape");
  EXPECT_TRUE(Game().IsGamePaused());
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_EQ(Time::TimeScale(), 0);
  Key("Escape");
  EXPECT_FALSE(Game().IsGamePaused());
  EXPECT_TRUE(Shown("GamePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
}

// A phone must not dim or lock in the middle of a run, and must be free to at the menu and on pause.
TEST_F(RunControlTest, TheScreenIsKeptAwakeOnlyWhileARunIsPlayed) {
  Load();
  EXPECT_FALSE(engine.ScreenKeptAwake()) << "at the menu";
  Press("MenuPanel/PlayButton");
  EXPECT_TRUE(engine.ScreenKeptAwake()) << "in a run";
  Key("Escape");
  EXPECT_FALSE(engine.ScreenKeptAwake()) << "paused";
  Key("Escape");
  EXPECT_TRUE(engine.ScreenKeptAwake()) << "resumed";
  // Called directly, with no pause first, so the screen is still being kept awake when the restart
  // begins.
  Game().ClickRestart();  // as the game over does, from a run still on
  FinishReload();
  EXPECT_FALSE(engine.ScreenKeptAwake()) << "back at the menu after the game over";
}

// The offer stops time as a pause does: the screen may sleep (and a browser tab hidden meanwhile has no run to
// pause, so the offer waits), and either answer plays on with the screen awake.
TEST_F(RunControlTest, TheOfferLetsTheScreenSleepAndEitherAnswerWakesIt) {
  // An answer uses up the offer, so the second button gets a run and an offer of its own.
  for (const char* answer : {"ContinuePanel/ContinueButton", "ContinuePanel/DeclineButton"}) {
    StartRun(GameMode::MULTIPLE_CHOICE);
    Game().AskToContinue();
    EXPECT_FALSE(engine.ScreenKeptAwake()) << "while the offer waits";
    Press(answer);
    EXPECT_FALSE(Game().IsContinueOffered()) << answer;
    EXPECT_TRUE(engine.ScreenKeptAwake()) << "after " << answer;
  }
}

TEST_F(RunControlTest, TheBackKeyDuringTheOfferPausesAndHidesItAndResumingGoesOnWithoutIt) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  Game().AskToContinue();
  Key("Escape");
  EXPECT_TRUE(Game().IsGamePaused());
  EXPECT_FALSE(Shown("ContinuePanel"));
  // This key resumes the run. The offer must be gone by now, or time would stay stopped at 0
  // instead of returning to 1.
  Key("Escape");
  EXPECT_FALSE(Game().IsContinueOffered());
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(RunControlTest, KeysWhileTheOfferShowsReachOnlyItsOwnButtons) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  Game().AskToContinue();
  // In a run 1 would answer and P would pause; a score still at 0 and a run not paused show that
  // neither got past the offer. C belongs to the offer's continue button and does get through.
  Key("1");
  Key("P");
  EXPECT_EQ(Game().GetScore(), 0);
  EXPECT_FALSE(Game().IsGamePaused());
  EXPECT_TRUE(Game().IsContinueOffered());
  Key("C");
  EXPECT_FALSE(Game().IsContinueOffered());
  EXPECT_EQ(Game().GetScore(), 1) << "the continue's first forced answer";
}

// One restart: the high score in the store beforehand, the score the run ends with, and the high
// score expected in the store and on the menu afterwards.
struct RestartCase {
  int storedHigh;
  int score;
  int expectedHigh;
};

class RestartTest : public RunControlTest, public testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, RestartStoresTheHighScoreOnlyWhenBeatenAndAlwaysTheLastScore) {
  const RestartCase& c = GetParam();
  // The old last score of 77 differs from the score in each case, so finding c.score in the store
  // proves that it was overwritten, even when the run ended with 0.
  StartRun(GameMode::MULTIPLE_CHOICE, {{"HighScoreMultipleChoice", c.storedHigh}, {"LastScoreMultipleChoice", 77}});
  // Writes the score straight into the registered field, so a case can end with any score without
  // answering questions.
  RegisteredField<int>(Game(), "currentScore") = c.score;
  Press("GamePanel/PauseButton");
  Press("PausePanel/RestartButton");
  FinishReload();
  EXPECT_EQ(Store().GetInt("HighScoreMultipleChoice"), c.expectedHigh);
  EXPECT_EQ(Store().GetInt("LastScoreMultipleChoice"), c.score);
  EXPECT_FALSE(Game().IsGameStarted());
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
  // The labels come from the reloaded scene, so they show that the menu reads the stored values
  // again, while the run's own score label is back at 0.
  EXPECT_EQ(Label("MenuPanel/HighScore"), Caption(0, c.expectedHigh));
  EXPECT_EQ(Label("MenuPanel/LastScore"), Caption(1, c.score));
  EXPECT_EQ(Label("GamePanel/Score"), Caption(12, 0));
}

// A lower score keeps the record (50 against 30 stays 50), an equal one leaves it at 30, a higher
// one replaces it (10 becomes 30), and a first run without points leaves 0.
INSTANTIATE_TEST_SUITE_P(Scores, RestartTest,
                         testing::Values(RestartCase{50, 30, 50}, RestartCase{30, 30, 30}, RestartCase{10, 30, 30},
                                         RestartCase{0, 0, 0}));

TEST_F(RunControlTest, RestartFlushesTheLastScoreToTheFileAtOnce) {
  const TempFolder temp("restart");  // the store leaves its lock file beside it
  const std::string path = temp.Path() + "/zibbit-store.txt";
  // Replaced before StartRun, so that the seeded high score and the run's last score both go to
  // this file.
  engine.SetStore(std::make_unique<::Store>(path));
  StartRun(GameMode::CLASSIC, {{"HighScoreClassic", 100}});
  RegisteredField<int>(Game(), "currentScore") = 40;
  Game().ClickRestart();  // as the robot's game over calls it, in the middle of a frame
  // Read without FinishReload in between: the score must be on disk when ClickRestart returns, not
  // only once the new scene is up. The high score stays at 100 because 40 does not beat it.
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_NE(content.str().find("LastScoreClassic=40"), std::string::npos) << content.str();
  EXPECT_NE(content.str().find("HighScoreClassic=100"), std::string::npos) << content.str();
}

TEST_F(RunControlTest, RestartDuringSlowMotionBringsBackTheStepTheSpeedAndSilence) {
  StartRun(GameMode::CLASSIC);
  // Slow motion as a run leaves it: the normal step of 0.02 times the speed 0.165 gives 0.0033.
  // Both values are static, so without a reset they would carry over into the next scene.
  Time::SetFixedDeltaTime(0.0033f);
  Time::SetTimeScale(0.165f);
  AudioSource& loop = *Scene::FindObjectOfType<SoundManager>()->loopPlayer;
  loop.Play();
  Game().ClickRestart();
  FinishReload();
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(Time::TimeScale(), 1);
  // Looked up again, because the player started above belongs to the scene from before the
  // restart.
  EXPECT_FALSE(Scene::FindObjectOfType<SoundManager>()->loopPlayer->IsPlaying());
}

TEST_F(RunControlTest, ASceneLoadedAfterSlowMotionStartsAtTheConfiguredStep) {
  // These two do not match each other: 0.005 divided by 0.5 is 0.01, not 0.02. Loading must
  // therefore set the configured step itself and cannot work it out from the current speed.
  Time::SetFixedDeltaTime(0.005f);
  Time::SetTimeScale(0.5f);
  Load();
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(RunControlTest, ATrueFalseRunMakesBothPlatformsAndHangsTheRobotOnTheTrueOne) {
  StartRun(GameMode::TRUE_FALSE);
  ASSERT_NE(RegisteredField<ObjectRef>(Game(), "platformTrue").get(), nullptr);
  // Before a run these fields hold the templates from the scene; starting a true/false run has to
  // put real platforms in their place.
  EXPECT_FALSE(RegisteredField<ObjectRef>(Game(), "platformTrue")->IsTemplate());
  EXPECT_FALSE(RegisteredField<ObjectRef>(Game(), "platformFalse")->IsTemplate());
  EXPECT_FLOAT_EQ(RegisteredField<ObjectRef>(Game(), "platformTrue")->Position().x, -2.35f);
  EXPECT_FLOAT_EQ(RegisteredField<ObjectRef>(Game(), "platformFalse")->Position().x, 2.35f);
  EXPECT_FLOAT_EQ(RegisteredField<ObjectRef>(Game(), "platformTrue")->Rotation(), 90);
  // Compares the objects themselves, so a target that merely stands at the same position would not
  // pass.
  EXPECT_EQ(TheRobot().target.get(), RegisteredField<ObjectRef>(Game(), "platformTrue").get());
  EXPECT_EQ(Boxes().size(), 1u);
}

// A paused true/false run shows no beam a question could be read against, the wall beams' glows included.
TEST_F(RunControlTest, PauseHidesEachWallBeamWithItsGlowAndResumeBringsThemBack) {
  StartRun(GameMode::TRUE_FALSE);
  // Two walls with a beam and a glow each give four sprites. Pause and resume do not reload the
  // scene, so the same pointers serve for all three checks.
  std::vector<SpriteRenderer*> beams;
  for (const char* wall : {"platformTrue", "platformFalse"})
    for (const char* part : {"TrueFalseLaser/Sprite", "TrueFalseLaser/Sprite/Glow"}) {
      GameObject* picture = RegisteredField<ObjectRef>(Game(), wall)->FindChild(part);
      ASSERT_NE(picture, nullptr) << wall << "/" << part;
      beams.push_back(picture->GetComponent<SpriteRenderer>());
    }
  // The beams must be on first, or the check during the pause would also pass for beams that never
  // showed.
  for (SpriteRenderer* beam : beams) EXPECT_TRUE(beam->enabled) << beam->gameObject->name;
  Press("GamePanel/PauseButton");
  for (SpriteRenderer* beam : beams) EXPECT_FALSE(beam->enabled) << beam->gameObject->name;
  Press("PausePanel/ResumeButton");
  for (SpriteRenderer* beam : beams) EXPECT_TRUE(beam->enabled) << beam->gameObject->name;
}

// Each wall's laser glows inside the steel channel of its wall, which runs from below the screen up past the
// girder, so the beams under the main laser read as the walls' own and not as legs of a table.
TEST_F(RunControlTest, EachWallBeamRunsInsideItsWallsChannelFromTheFloorUpPastTheGirder) {
  StartRun(GameMode::TRUE_FALSE);
  RunFor(2);
  // The orthographic size is half the height of the view, so a camera at y 0 with size 5 sees down
  // to -5.
  const float viewBottom = Camera::Main()->gameObject->Position().y - Camera::Main()->orthographicSize;
  for (const char* wall : {"platformTrue", "platformFalse"}) {
    GameObject* platform = RegisteredField<ObjectRef>(Game(), wall).get();
    ASSERT_NE(platform, nullptr) << wall;
    GameObject* beam = platform->FindChild("TrueFalseLaser/Sprite");
    GameObject* channel = platform->FindChild("WallRail");
    ASSERT_NE(beam, nullptr) << wall;
    ASSERT_NE(channel, nullptr) << wall;
    const SpriteRenderer* picture = channel->GetComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr) << wall;
    EXPECT_TRUE(picture->enabled) << wall;
    // The walls stand upright, turned by 90 degrees, so the sprite's own x size is its length up
    // and down the screen; half of it on either side of the middle gives the two ends.
    const float halfLength = picture->size.x / 2;
    EXPECT_NEAR(channel->Position().x, beam->Position().x, 0.01f) << wall;
    EXPECT_LT(channel->Position().y - halfLength, viewBottom) << wall << ": the channel stops above the floor";
    EXPECT_GT(channel->Position().y + halfLength, platform->Position().y) << wall << ": the channel misses its girder";
    // The lower sorting order draws the channel behind its girder where the two overlap.
    EXPECT_LT(picture->sortingOrder, platform->GetComponent<SpriteRenderer>()->sortingOrder) << wall;
  }
}

// A screen in pixels with the two values it must lead to: the canvas scaler's match and the camera
// size of a true/false run.
struct ScreenCase {
  int width;
  int height;
  float uiMatch;
  float trueFalseCamera;
};

class ScreenShapeTest : public RunControlTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapeTest, EachShapeGetsItsUiMatchAndTrueFalseCamera) {
  const ScreenCase& c = GetParam();
  // Set before the run starts, so that the scene loads and the camera is sized for this shape.
  engine.SetScreenSize(c.width, c.height);
  StartRun(GameMode::TRUE_FALSE);
  EXPECT_FLOAT_EQ(Scene::FindObjectOfType<CanvasScaler>()->matchWidthOrHeight, c.uiMatch);
  EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, c.trueFalseCamera);
}

// On a view wider than the beam (a landscape screen) the drawn beam and its glow still reach the emitters at
// the view's edges; the collider keeps its width, so the run plays the same on every shape.
TEST_P(ScreenShapeTest, TheDrawnBeamReachesBothEmittersAndTheColliderKeepsItsWidth) {
  const ScreenCase& c = GetParam();
  engine.SetScreenSize(c.width, c.height);
  StartRun(GameMode::MULTIPLE_CHOICE);
  RunFor(1.5f);
  GameObject& laser = *Scene::Find("Laser");
  for (const char* part : {"", "Glow"}) {
    const GameObject& holder = *part ? *laser.FindChild(part) : laser;
    const float halfBeam = holder.GetComponent<SpriteRenderer>()->size.x / 2;
    for (const char* side : {"EmitterLeft", "EmitterRight"}) {
      const GameObject& emitter = *laser.FindChild(side);
      const float emitterWidth = emitter.GetComponent<SpriteRenderer>()->size.x;
      // The emitter's position is at one end of its sprite, so its middle lies half a width
      // further along. The sign of the scale picks the direction: at x 4 with scale -1 and width 1
      // the middle is at 3.5.
      const float emitterMiddle = emitter.Position().x + emitter.localScale.x * emitterWidth / 2;
      EXPECT_LE(std::fabs(emitterMiddle - laser.Position().x), halfBeam)
          << c.width << "x" << c.height << " " << part << " " << side;
    }
  }
  // Checked for each screen shape: however wide the beam is drawn, what the robot and boxes can
  // touch stays 8 wide.
  EXPECT_FLOAT_EQ(laser.GetComponent<BoxCollider2D>()->size.x, 8);
}

// The cases sit close to the limits. At 500x1000, exactly twice as high as wide, the camera stays
// at 5, and one pixel more gives 5.62. The match is 0 at 540x960 (0.5625 wide to high) but 0.12 at
// 500x950 (about 0.526). Landscape screens keep 0 and 5.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         testing::Values(ScreenCase{540, 960, 0, 5}, ScreenCase{500, 950, 0.12f, 5},
                                         ScreenCase{500, 1000, 0.12f, 5}, ScreenCase{500, 1001, 0.12f, 5.62f},
                                         ScreenCase{360, 640, 0, 5}, ScreenCase{1280, 720, 0, 5},
                                         ScreenCase{2000, 900, 0, 5}));

}  // namespace
}  // namespace game_scene
