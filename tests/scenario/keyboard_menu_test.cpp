// Setting the game up without a mouse: Tab and the arrows reach every widget of the view on show, in reading
// order; Enter presses the focused one and the arrow and page keys move the focused slider.
#include <gmock/gmock.h>

#include "platform/renderer.h"
#include "platform/screen_geometry.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

using testing::ElementsAre;

// Drives the game scene through key events alone and checks what follows by the focused widget's
// path, the stored settings and the state of the game. Focused() shortens the focus to a path,
// Ring() and FocusOn() move it with Tab, and PressWithKeys() adds Enter, so a test reads as a list
// of paths with the value expected after each press. The focus lives in the engine's UiSystem and
// carries over between presses, so a search starts where the last one ended. A test loads a scene
// first, and gives a view that slides time to settle before reading it.
class KeyboardMenuTest : public GameSceneTest {
 protected:
  UiSystem& Ui() { return *engine.GetSubsystem<UiSystem>(); }
  // The focused widget's path below its panel ("Operations/Summation"), or "none".
  std::string Focused() {
    GameObject* widget = Ui().FocusedWidget();
    if (!widget) return "none";
    const std::string path = widget->Path();
    // Skips the first two parts of the path. In "Canvas/MenuPanel/Operations/Summation" the
    // slashes stand at 6 and 16, so the rest from 17 is "Operations/Summation". With fewer than
    // two slashes the search gives npos, which wraps to 0 when 1 is added, and the whole path
    // comes back.
    const size_t panelEnd = path.find('/', path.find('/') + 1);
    return path.substr(panelEnd + 1);
  }
  // Every stop of the focus ring, from the first Tab until it comes round again.
  std::vector<std::string> Ring() {
    std::vector<std::string> stops;
    Key("Tab");
    const std::string first = Focused();
    // The empty() test lets the loop start although the focus still is on `first`. The cap of 40
    // ends it should the focus never come round. On a normal end the focus stands on the first
    // stop again, which the callers' next keys build on.
    for (int i = 0; i < 40 && (stops.empty() || Focused() != first); ++i) {
      stops.push_back(Focused());
      Key("Tab");
    }
    return stops;
  }
  // Tabs on until the focus is on `path`.
  void FocusOn(const std::string& path) {
    // The focus is compared before a Tab is sent, so a widget that already has it is not left and
    // searched for all the way round.
    for (int i = 0; i < 40 && Focused() != path; ++i) Key("Tab");
    ASSERT_EQ(Focused(), path);
  }
  void PressWithKeys(const std::string& path) {
    FocusOn(path);
    Key("Return");
  }
  int Stored(const char* key) { return Store().GetInt(key); }
};

TEST_F(KeyboardMenuTest, TheMenusRingHoldsEveryWidgetInReadingOrder) {
  Load();
  // Lines from the top: a widget whose middle lies beside the line's first one is read with it.
  EXPECT_THAT(Ring(),
              ElementsAre("SoundButton", "MusicButton", "OptionsButton", "PlayersButton", "LanguageButton",  //
                          "ProgressButton",                                                           //
                          "GameModes/ClassicModeButton", "Operations/Summation",                      //
                          "Operations/Subtraction",                                                   //
                          "GameModes/MultipleChoiceButton", "Operations/Multiplication",              //
                          "GameModes/TrueFalseButton", "CustomizationButton", "Operations/Division",  //
                          "DifficultySlider", "DifficultySlider/LockButton", "PlayButton"));
  // Ring() left the focus on its first stop, so a single Up has to wrap to the last stop, and the
  // Down after it has to wrap back.
  Key("Up");
  EXPECT_EQ(Focused(), "PlayButton") << "Up walks the ring backwards";
  Key("Down");
  EXPECT_EQ(Focused(), "SoundButton") << "and Down forwards, round the end";
}

TEST_F(KeyboardMenuTest, ThePlayerChooserOpensAndWorksWithTheKeys) {
  Load();
  PressWithKeys("PlayersButton");
  ASSERT_TRUE(Shown("PlayersPanel"));
  EXPECT_THAT(Ring(), ElementsAre("BackButton", "Player-0", "ColourButton", "WeakFactsRow", "PractiseRow", "LockRow"))
      << "with no record there is one player, and nothing to add, rename or remove";
  PressWithKeys("WeakFactsRow");
  EXPECT_EQ(Scene::Find("Canvas/PlayersPanel/WeakFactsRow/Switch")->GetComponent<Image>()->sprite.name, "switch_on");
  PressWithKeys("BackButton");
  EXPECT_FALSE(Shown("PlayersPanel"));
}

// A child who opened a view with the keys and left it with Escape or its back button finds the keyboard where it
// was: the next Tab lands on the button that opened the view, not on the menu's first button.
TEST_F(KeyboardMenuTest, LeavingAViewTheNextTabReturnsToTheButtonThatOpenedIt) {
  struct View {
    const char* opener;
    const char* panel;
    const char* leaveKey;  // null: Enter on the view's back button
  };
  // Options and Customization come twice, once for each way of leaving. The scene is loaded again
  // for each case, so a case does not start from the view or focus the one before it left.
  for (const View& view : {View{"OptionsButton", "OptionsPanel", "Escape"}, View{"OptionsButton", "OptionsPanel", nullptr},
                           View{"ProgressButton", "ProgressPanel", "Escape"},
                           View{"PlayersButton", "PlayersPanel", "Escape"},
                           View{"CustomizationButton", "CustomizationPanel", "Escape"},
                           View{"CustomizationButton", "CustomizationPanel", nullptr}}) {
    Load();
    PressWithKeys(view.opener);
    RunFor(SLIDE_TIME);
    ASSERT_TRUE(Shown(view.panel)) << view.opener;
    // Moves the focus onto a widget of the open view first. Otherwise it might never have left the
    // opener, and the check after the return would prove little.
    Key("Tab");
    if (view.leaveKey)
      Key(view.leaveKey);
    else
      PressWithKeys("BackButton");
    RunFor(SLIDE_TIME);
    ASSERT_TRUE(Shown("MenuPanel")) << view.panel;
    Key("Tab");
    EXPECT_EQ(Focused(), view.opener) << "back from " << view.panel << (view.leaveKey ? " by Escape" : " by its button");
    // One more Tab shows that the focus was only put back at the opener and is not stuck there.
    Key("Tab");
    EXPECT_NE(Focused(), view.opener) << "and the ring goes on from there";
  }
}

TEST_F(KeyboardMenuTest, EnterSwitchesTheOperationsAndKeepsTheLastOneOn) {
  Load();
  PressWithKeys("Operations/Summation");
  PressWithKeys("Operations/Subtraction");
  PressWithKeys("Operations/Multiplication");
  EXPECT_EQ(Stored("Summation"), 0);
  EXPECT_EQ(Stored("Subtraction"), 0);
  EXPECT_EQ(Stored("Multiplication"), 0);
  // Three operations are off by now, so this press has to be refused. Once Summation is on again,
  // the same press on Division goes through and stores 0.
  PressWithKeys("Operations/Division");
  EXPECT_EQ(Stored("Division"), 1) << "the last operation on stays on";
  PressWithKeys("Operations/Summation");
  EXPECT_EQ(Stored("Summation"), 1);
  PressWithKeys("Operations/Division");
  EXPECT_EQ(Stored("Division"), 0);
}

TEST_F(KeyboardMenuTest, EnterPressesEveryOtherSettingOfTheMenu) {
  Load();
  struct Case {
    const char* widget;
    const char* key;
    int stored;
  };
  // The order matters for the game mode: it is stored as 2, then 1, and Classic comes last so that
  // its 0 has to replace a 1 and cannot pass as a value nobody touched.
  for (Case c : {Case{"SoundButton", "SoundsEnabled", 0}, Case{"MusicButton", "MusicsEnabled", 0},
                 Case{"LanguageButton", "Language", 1}, Case{"GameModes/TrueFalseButton", "GameMode", 2},
                 Case{"GameModes/MultipleChoiceButton", "GameMode", 1},
                 Case{"DifficultySlider/LockButton", "DifficultyLock", 1},
                 Case{"GameModes/ClassicModeButton", "GameMode", 0}}) {
    PressWithKeys(c.widget);
    EXPECT_EQ(Stored(c.key), c.stored) << c.widget;
  }
  EXPECT_FALSE(Game().IsGameStarted()) << "Enter on a focused widget is that widget's, not the play key";
  PressWithKeys("PlayButton");
  EXPECT_TRUE(Game().IsGameStarted());
}

TEST_F(KeyboardMenuTest, TheFocusedSliderStepsByOneWithTheArrowsAndByFiveWithThePageKeys) {
  Load({{"Difficulty", 8}});
  auto caption = [this](int difficulty) {
    return Element(6) + ": " + std::to_string(difficulty) + " " + Element(7);
  };
  FocusOn("DifficultySlider");
  struct Step {
    const char* key;
    int difficulty;
  };
  // From 8 the steps give 9, 8, 7, then 7 + 5 = 12, 7 and 2. The next PageDown would reach -3 and
  // stops at 1, and Left at 1 stays there.
  for (Step step : {Step{"Right", 9}, Step{"Left", 8}, Step{"Left", 7}, Step{"PageUp", 12},
                    Step{"PageDown", 7}, Step{"PageDown", 2}, Step{"PageDown", 1}, Step{"Left", 1}}) {
    Key(step.key);
    EXPECT_EQ(Stored("Difficulty"), step.difficulty) << "after " << step.key;
    EXPECT_EQ(Label("MenuPanel/DifficultySlider/Text"), caption(step.difficulty)) << "after " << step.key;
  }
  Key("Return");
  EXPECT_FALSE(Game().IsGameStarted()) << "Enter on the slider starts nothing";
  FocusOn("DifficultySlider/LockButton");
  // Right is the key to try here: the slider is at its lowest value, where Left would change
  // nothing even if the slider did take it.
  Key("Right");
  EXPECT_EQ(Stored("Difficulty"), 1) << "the arrows move the slider only while it has the focus";
}

TEST_F(KeyboardMenuTest, TheSliderStopsAtItsTop) {
  Load({{"Difficulty", 28}});
  FocusOn("DifficultySlider");
  // 28 + 5 would be 33, so the step is cut to 30 rather than refused. The single step after it
  // must not pass 30 either.
  Key("PageUp");
  EXPECT_EQ(Stored("Difficulty"), 30);
  Key("Right");
  EXPECT_EQ(Stored("Difficulty"), 30);
}

// The focus frame drawn round a Progress view tab keeps clear of the cheer line written above the tabs.
TEST_F(KeyboardMenuTest, TheFocusFrameOfAProgressTabLeavesTheCheerLineClear) {
  engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr));
  Load();
  Press("MenuPanel/ProgressButton");
  RunFor(SLIDE_TIME);
  GameObject* cheer = Scene::Find("Canvas/ProgressPanel/Cheer");
  ScreenRect words;
  // The words are measured once for all four tabs, as the loop below only moves the focus and
  // presses none of them.
  ASSERT_TRUE(Ui().LabelBoundsOf(*cheer, words)) << "the cheer has words";
  for (int k = 0; k < 4; ++k) {
    const std::string tab = "Tab-" + std::to_string(k);
    FocusOn(tab);
    Renderer& renderer = *engine.GetSubsystem<Renderer>();
    // The frame's rect comes from the renderer's geometry, so a frame is drawn after each move of
    // the focus and before the lookup.
    renderer.DrawFrame();
    const auto* frame = renderer.FrameGeometry().Of(Scene::Find("Canvas/ProgressPanel/" + tab)->GetComponent<Button>());
    ASSERT_TRUE(frame && frame->Drawn()) << tab << " has its focus frame";
    EXPECT_TRUE(frame->rect.Intersection(words).Empty())
        << tab << "'s frame reaches y " << frame->rect.y << ", the cheer's words end at " << words.y + words.h;
  }
}

TEST_F(KeyboardMenuTest, TheRobotViewsRingHoldsItsArrowsBackAndPlay) {
  Load();
  PressWithKeys("CustomizationButton");
  RunFor(SLIDE_TIME);
  // The order follows the place on the screen and not the number in the name, which is why the
  // arrows of 1 come before those of 0.
  EXPECT_THAT(Ring(), ElementsAre("BackButton", "LeftArrow-1", "RightArrow-1", "LeftArrow-0", "RightArrow-0",
                                  "LeftArrow-2", "RightArrow-2", "LeftArrow-3", "RightArrow-3", "LeftArrow-4",
                                  "RightArrow-4", "LeftArrow-5", "RightArrow-5", "PlayButton"));
  // Twice right and once left on every organ: one colour set on, wherever an arrow failed it would not be.
  for (int organ = 0; organ < 6; ++organ) {
    const std::string right = "RightArrow-" + std::to_string(organ);
    PressWithKeys(right);
    // The focus is still on the right arrow, so Enter alone presses it again. The colour goes from
    // 0 to 1 to 2, and the left arrow brings it back to 1; a dead left arrow would leave 2.
    Key("Return");
    PressWithKeys("LeftArrow-" + std::to_string(organ));
  }
  PressWithKeys("BackButton");
  RunFor(SLIDE_TIME);
  for (const char* key :
       {"ChosenTorso", "ChosenHead", "ChosenArm1", "ChosenArm2", "ChosenArm3", "ChosenArm4"})
    EXPECT_EQ(Stored(key), 1) << key;
  EXPECT_FALSE(Game().IsCustomizationOpen());
  Key("Tab");
  EXPECT_EQ(Focused(), "CustomizationButton") << "back in the menu, the ring is the menu's again, where it was left";
  PressWithKeys("CustomizationButton");
  RunFor(SLIDE_TIME);
  PressWithKeys("PlayButton");
  EXPECT_TRUE(Game().IsGameStarted());
}

TEST_F(KeyboardMenuTest, ThePauseAndContinueDialogsButtonsAreReachedAndPressed) {
  StartRun(GameMode::CLASSIC);
  Game().AskToContinue();
  EXPECT_THAT(Ring(), ElementsAre("ContinueButton", "DeclineButton")) << "the game view under the dim is out";
  PressWithKeys("DeclineButton");
  EXPECT_FALSE(Shown("ContinuePanel"));
  // The offer is made a second time in the same run, so both of its buttons are tried without
  // starting over.
  Game().AskToContinue();
  PressWithKeys("ContinueButton");
  EXPECT_FALSE(Shown("ContinuePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);

  Key("P");
  ASSERT_TRUE(Game().IsGamePaused());
  EXPECT_THAT(Ring(), ElementsAre("ResumeButton", "RestartButton"));
  PressWithKeys("ResumeButton");
  EXPECT_FALSE(Game().IsGamePaused());
  Key("P");
  PressWithKeys("RestartButton");
  // Restarting reloads the scene, so the menu can be checked only when the reload is done.
  FinishReload();
  EXPECT_TRUE(Shown("MenuPanel"));
  EXPECT_FALSE(Game().IsGameStarted());
}

TEST_F(KeyboardMenuTest, AfterAKeyboardSetUpTheArrowsAnswerInPlay) {
  LoadMode(GameMode::TRUE_FALSE);
  FocusOn("DifficultySlider");
  Key("Right");
  ASSERT_EQ(Stored("Difficulty"), 9);
  PressWithKeys("PlayButton");
  RunFor(SLIDE_TIME);
  // If the slider still took the arrows, this would bring the difficulty from 9 back to 8, so the
  // two checks below tell an answer from a slider step.
  Key("Left");
  EXPECT_NE(TheLaser().answerDistanceToMove, 0) << "Left is the true answer, not a slider step";
  EXPECT_EQ(Game().GetDifficulty(), 9);
}

}  // namespace
}  // namespace game_scene
