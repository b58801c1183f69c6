// The Options view in the real game scene: each switch is stored in its own file and comes back after a
// restart; the options change what a child sees and presses.
#include "options/options_view.h"

#include <fstream>
#include <set>
#include <string>

#include "options/options_scene.h"
#include "platform/animator.h"
#include "platform/particle_emitter.h"
#include "platform/renderer.h"
#include "platform/screen_rect.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"

namespace game_scene {
namespace {

using Option = PlayerOptions::Option;

class OptionsViewTest : public OptionsSceneTest {
 protected:
  // The sprite's name tells what the child sees, so a switch that is stored but not redrawn is
  // caught as well.
  std::string SwitchFace(int row) {
    return Scene::Find("Canvas/OptionsPanel/Row-" + std::to_string(row) + "/Switch")->GetComponent<Image>()->sprite.name;
  }
  // The centre is in screen pixels. If the object has no screen rectangle the failure is recorded
  // and the test goes on with whatever the rectangle holds, 0 if it was left untouched.
  float CentreX(const std::string& path) {
    ScreenRect rect{};
    EXPECT_TRUE(engine.GetSubsystem<UiSystem>()->ScreenRectOf(*Scene::Find("Canvas/" + path), rect)) << path;
    return rect.x + rect.w / 2;
  }
};

TEST_F(OptionsViewTest, EveryOptionIsOffUntilSwitchedOnAndComesBackAfterARestart) {
  Load();
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row) EXPECT_EQ(SwitchFace(row), "switch_off") << row;
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row) Press("OptionsPanel/Row-" + std::to_string(row));
  Press("OptionsPanel/Row-3");  // and off again

  const std::string saved = OptionsFile();
  // Row 3 was pressed twice, so it should read "=0" while the rest read "=1". An option switched
  // off again is written out, not dropped from the file.
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row) {
    const std::string line = std::string(PlayerOptions::Key(*PlayerOptions::FromIndex(row))) + (row == 3 ? "=0" : "=1");
    EXPECT_NE(saved.find(line), std::string::npos) << "expected " << line << " in\n" << saved;
  }
  EXPECT_EQ(Store().HasKey("LeftHanded"), false) << "the options stay out of the game's store";

  // A new store and a new load stand in for a restart: what the switches show now has to come from
  // the files.
  UseDataFolder();
  Load();
  for (int row = 0; row < PlayerOptions::NUMBER_OF_OPTIONS; ++row)
    EXPECT_EQ(SwitchFace(row), row == 3 ? "switch_off" : "switch_on") << row;
  // A separate PlayerOptions reads the folder by itself, which checks the file without going
  // through the scene.
  EXPECT_EQ(PlayerOptions(folder + "/").IsOn(Option::LEFT_HANDED), true);
}

TEST_F(OptionsViewTest, ABrokenValueIsReadAsOffAndReplaced) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "GentleStart=7\nReducedMotion=1\n";
  // No scene is loaded here; the options object reads the file alone. The 7 is neither 0 nor 1 and
  // counts as off, and the valid line after it is still read.
  PlayerOptions options(folder + "/");
  EXPECT_FALSE(options.IsOn(Option::GENTLE_START));
  EXPECT_TRUE(options.IsOn(Option::REDUCED_MOTION));
  // Setting one option writes the others too, so the broken 7 is replaced by 0 although
  // GentleStart itself was never set.
  options.Set(Option::SOFTER_SOUNDS, true);
  EXPECT_NE(OptionsFile().find("GentleStart=0"), std::string::npos) << OptionsFile();
}

// The panel's interactable flag shows whether the view takes input. Starting a run afterwards
// proves that the menu isn't still blocked by the view that was left.
TEST_F(OptionsViewTest, TheBackKeyLeavesTheViewAndTheMenuTakesTapsAgain) {
  Load();
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_TRUE(Panel("OptionsPanel").interactable);
  Key("Escape");
  RunFor(SLIDE_TIME);
  EXPECT_FALSE(Panel("OptionsPanel").interactable);
  Press("MenuPanel/PlayButton");
  EXPECT_TRUE(Game().IsGameStarted());
}

TEST_F(OptionsViewTest, TheMirroredPadTypesTheDigitUnderTheFinger) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "LeftHanded=1\n";
  UseDataFolder();
  StartRun(GameMode::CLASSIC);
  // Comparing with the middle of the screen, and not with fixed positions, keeps the check
  // independent of the screen size.
  const float middle = static_cast<float>(engine.ScreenWidth()) / 2;
  EXPECT_GT(CentreX("GamePanel/ClassicMode/Key1"), middle) << "1 starts the top row on the right";
  EXPECT_LT(CentreX("GamePanel/ClassicMode/DeleteButton"), middle) << "delete is under the left thumb";
  // The keys are tapped at their measured places and not pressed by name, so a pad that only
  // looked mirrored would type the wrong digit. With a height of 1920, a key whose rectangle has y
  // 1500 and h 200 has its centre 1600 from the top and is tapped at 320.
  for (int digit : {1, 5, 0, 7}) {
    const std::string key = "GamePanel/ClassicMode/Key" + std::to_string(digit);
    ScreenRect rect{};
    ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->ScreenRectOf(*Scene::Find("Canvas/" + key), rect));
    // Screen rects run from the top; taps from the bottom.
    Tap(rect.x + rect.w / 2, static_cast<float>(engine.ScreenHeight()) - (rect.y + rect.h / 2));
    EXPECT_EQ(Label("GamePanel/AnswerText"), std::to_string(digit)) << "tapped the key of " << digit;
    // The answer is emptied before the next digit; otherwise the second round would find the 1
    // still in front of the 5.
    Press("ClassicMode/DeleteButton");
  }
}

TEST_F(OptionsViewTest, SchoolSignsWriteTheQuestionAsTheChildsSchoolDoes) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "SchoolSigns=1\n";
  UseDataFolder();
  // German, with multiplication alone.
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Language", 1}, {"Summation", 0}, {"Subtraction", 0}, {"Division", 0}});
  // With the other three operations off the question has to be a multiplication, so its sign is
  // sure to be in the text.
  EXPECT_NE(Label("GamePanel/AnswerText").find("\u00B7"), std::string::npos) << Label("GamePanel/AnswerText");
}

TEST_F(OptionsViewTest, AGentleStartSlowsTheCreepForAMinuteAndShowsOnTheScore) {
  std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << "GentleStart=1\n";
  UseDataFolder();
  StartRun(GameMode::MULTIPLE_CHOICE);
  EXPECT_NE(Scene::Find("Canvas/GamePanel/GentleStart"), nullptr) << "the badge beside the score";
  EXPECT_FLOAT_EQ(TheLaser().creepFactor, OptionsView::GENTLE_CREEP_FACTOR);
  // Frames rather than game time: left alone, the robot burns and the continue offer stops the clock.
  Frames(static_cast<int>((OptionsView::GENTLE_START_SECONDS + 1) * 60));
  // Which factor is right depends on how far the game clock got. If it stopped before the gentle
  // start was over, the laser must still be slowed; if it passed that point, the factor must be
  // back to 1.
  EXPECT_FLOAT_EQ(TheLaser().creepFactor, Time::GameTime() > OptionsView::GENTLE_START_SECONDS ? 1.0f : OptionsView::GENTLE_CREEP_FACTOR);
}

TEST_F(OptionsViewTest, TheGentleBadgeComesAndGoesWithItsSwitchWithoutARestart) {
  Load();
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  const std::string row = "OptionsPanel/Row-" + std::to_string(static_cast<int>(Option::GENTLE_START));
  // Going on, off and on again without a new load shows that the badge can also return after it
  // was taken away. Find giving null is how the test knows that the badge isn't there.
  for (bool shown : {true, false, true}) {
    Press(row);
    EXPECT_EQ(Scene::Find("Canvas/GamePanel/GentleStart") != nullptr, shown) << "switched " << (shown ? "on" : "off");
  }
}

TEST_F(OptionsViewTest, WithEveryOptionOffTheBadgeIsHiddenAndTheSignsAreTheGamesOwn) {
  // These are the same settings as in the test of the school signs, so the option alone accounts
  // for the different sign. The spaces around the x keep a letter inside a word from matching.
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Language", 1}, {"Summation", 0}, {"Subtraction", 0}, {"Division", 0}});
  EXPECT_EQ(Scene::Find("Canvas/GamePanel/GentleStart"), nullptr);
  EXPECT_NE(Label("GamePanel/AnswerText").find(" x "), std::string::npos) << Label("GamePanel/AnswerText");
}

}  // namespace
}  // namespace game_scene

namespace game_scene {
namespace {

// One option and the evidence that it works: the row to press, the words for a failure message,
// and a check that is expected to be false while the option is off and true while it is on.
struct RestoredEffect {
  int row;
  const char* what;
  // A plain function pointer, so every check has this one signature; KeysAreLarger takes the
  // engine without needing it.
  bool (*seen)(Engine& engine);
};

bool ReadingFaceLeads(Engine& engine) { return engine.GetSubsystem<Renderer>()->Texts().PrefersReadingFace(); }
bool TextIsLarger(Engine& engine) {
  // The comparison is exact: any other scale, even one larger than normal, counts as not switched
  // on.
  return engine.GetSubsystem<Renderer>()->Texts().SizeScale() == OptionsView::LARGER_TEXT_SCALE;
}
bool KeysAreLarger(Engine&) {
  // 168 is 64 dp at 2.625 canvas units each. The size is read in canvas units, so the screen's
  // shape doesn't matter.
  return Scene::Find("Canvas/GamePanel/ClassicMode/Key1")->GetComponent<RectTransform>()->sizeDelta.y >= 168;
}
// This looks only at whether the animator runs; ReducedMotionTest below watches the alpha itself.
bool GlowIsSteady(Engine&) { return !Scene::Find("Laser/Glow")->GetComponent<Animator>()->enabled; }

class RestoredEffectTest : public OptionsSceneTest, public testing::WithParamInterface<RestoredEffect> {
 protected:
  // The two checks on text read the renderer's state, so it has to be in the engine before they
  // are called.
  RestoredEffectTest() { engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr)); }
};

// Switched on in the view, the option acts at once, and again in the next launch.
TEST_P(RestoredEffectTest, AnOptionSwitchedOnActsAtOnceAndAfterARestart) {
  Load();
  // Without this check an effect that was there all along would pass the two checks that follow.
  EXPECT_FALSE(GetParam().seen(engine)) << GetParam().what << " before the switch";
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  Press("OptionsPanel/Row-" + std::to_string(GetParam().row));
  EXPECT_TRUE(GetParam().seen(engine)) << GetParam().what << " at once";
  UseDataFolder();
  Load();
  EXPECT_TRUE(GetParam().seen(engine)) << GetParam().what << " after a restart";
  // The new load starts at the menu again, so the view has to be opened once more before the same
  // row can switch the option off.
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  Press("OptionsPanel/Row-" + std::to_string(GetParam().row));
  EXPECT_FALSE(GetParam().seen(engine)) << GetParam().what << " once switched off";
}

// The tests are named by row number because the descriptions hold spaces, which GoogleTest doesn't
// allow in a name.
INSTANTIATE_TEST_SUITE_P(
    Options, RestoredEffectTest,
    testing::Values(RestoredEffect{static_cast<int>(Option::DYSLEXIC_FONT), "the reading font", ReadingFaceLeads},
                    RestoredEffect{static_cast<int>(Option::LARGER_TEXT), "larger text", TextIsLarger},
                    RestoredEffect{static_cast<int>(Option::LARGER_BUTTONS), "larger keys", KeysAreLarger},
                    RestoredEffect{static_cast<int>(Option::REDUCED_MOTION), "a steady laser", GlowIsSteady}),
    [](const testing::TestParamInfo<RestoredEffect>& info) { return std::to_string(info.param.row); });

// The parameter says whether motion is reduced. Each test runs both ways, so the ordinary
// behaviour is checked beside the calm one.
class ReducedMotionTest : public OptionsSceneTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    OptionsSceneTest::SetUp();
    WriteOptions(GetParam() ? "ReducedMotion=1\n" : "ReducedMotion=0\n");
  }
};

// The laser's glow flickers in its alpha frame after frame, unless motion is reduced: then it holds still.
TEST_P(ReducedMotionTest, TheLaserGlowHoldsStillOnlyWithReducedMotion) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  // The set keeps each alpha once, so its size tells how many different values 40 frames showed:
  // exactly one for a still glow, more than ten for a flickering one.
  std::set<float> alphas;
  for (int frame = 0; frame < 40; ++frame) {
    engine.RunFrame();
    alphas.insert(Scene::Find("Laser/Glow")->GetComponent<SpriteRenderer>()->color.a);
  }
  if (GetParam()) {
    EXPECT_EQ(alphas.size(), 1u) << "flickers through " << alphas.size() << " alphas";
  } else {
    EXPECT_GT(alphas.size(), 10u);
  }
}

// The views still slide, in less time; the sparks of a burn are fewer.
TEST_P(ReducedMotionTest, SlidesAreShorterAndSparksFewer) {
  Load();
  Press("MenuPanel/OptionsButton");
  // Six tenths of the usual slide separates the two cases: the shorter slide must be over, with
  // the anchor at 0, while the ordinary one must still be on its way.
  RunFor(SLIDE_TIME * 0.6);
  const float anchor = Scene::Find("Canvas/OptionsPanel")->GetComponent<RectTransform>()->anchorMin.x;
  if (GetParam()) {
    EXPECT_FLOAT_EQ(anchor, 0) << "the options are in place";
  } else {
    EXPECT_GT(anchor, 0.01f) << "still sliding in";
  }
  const float rate = Scene::Find("Robot/Torso/Sparkles")->GetComponent<ParticleEmitter>()->rate;
  // The ordinary rate is 60 and the calm one a share of it; a share of a half would make it 30.
  EXPECT_FLOAT_EQ(rate, GetParam() ? 60 * OptionsView::CALM_PARTICLE_SHARE : 60);
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, ReducedMotionTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Calm" : "AsEver"; });

}  // namespace
}  // namespace game_scene
