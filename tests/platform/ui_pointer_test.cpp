// Taps reach the top-most widget only, panels gate them, sliders follow the finger, the keyboard moves a focus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui_test_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test builds a small scene on the fixture's canvas, queues pointer or key input, runs frames
// and then reads what the shared counter recorded. Button clicks arrive there as the button's id
// and slider changes as a count, so a test can tell which widget reacted and how often. Queued
// input takes effect when a frame runs: Tap and Key run their own frames, while the drag tests
// queue and step by hand. The canvas is 1080 units wide on a 540 pixel screen, so sizes and
// offsets halve when they become pixels.
struct GroupCase {
  const char* what;
  float alpha;
  bool interactable, blocksRaycasts;
  bool buttonEnabled, buttonInteractable;
  bool clicked, overUi;
};

// Each row runs on a fresh fixture, so the click list is empty at its start.
class PanelGateTest : public UiTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(PanelGateTest, ButtonIsPressedOnlyThroughAnOpenPanel) {
  const GroupCase& c = GetParam();
  GameObject* panel = AddRect(canvas, "Panel", {1080, 1920});
  AddGroup(panel, c.alpha, c.interactable, c.blocksRaycasts);
  Button* button = AddButton(panel, "Play", 7);
  button->enabled = c.buttonEnabled;
  button->interactable = c.buttonInteractable;
  // The button's Image is the only graphic in this scene. A row that expects overUi without a
  // click therefore says that the button still takes the tap although it may not act on it.
  const bool overUi = Tap(PointerAt(button->gameObject));
  EXPECT_EQ(counter->clicks.size(), c.clicked ? 1u : 0u) << c.what;
  EXPECT_EQ(overUi, c.overUi) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, PanelGateTest,
    testing::Values(GroupCase{"open panel", 1, true, true, true, true, true, true},
                    GroupCase{"hidden panel", 0, true, false, true, true, false, false},
                    GroupCase{"panel not interactable", 1, false, true, true, true, false, true},
                    GroupCase{"panel lets clicks through", 1, true, false, true, true, false, false},
                    GroupCase{"button not interactable", 1, true, true, true, false, false, true},
                    GroupCase{"button disabled", 1, true, true, false, true, false, true}),
    [](const testing::TestParamInfo<GroupCase>& info) {
      // Test names may hold only letters, digits and underscores, so "open panel" becomes
      // "open_panel". The descriptions must also stay distinct, as two equal names would clash.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

using HitTestTest = UiTest;

TEST_F(HitTestTest, TopMostOfTwoOverlappingButtonsIsPressedAndTheCoveredOneNever) {
  // Buttons are 270 pixels wide here. Below is centred at x = 170 and spans 35 to 305, Above is
  // centred at 370 and spans 235 to 505, so they share 235 to 305.
  AddButton(canvas, "Below", 1, {-200, 0});
  Button* above = AddButton(canvas, "Above", 2, {200, 0});
  Tap({270, 480});  // the middle of the screen: inside both
  Tap(PointerAt(above->gameObject));
  EXPECT_THAT(counter->clicks, ElementsAre(2, 2));
  Tap({80, 480});  // the part of Below that Above does not cover
  EXPECT_THAT(counter->clicks, ElementsAre(2, 2, 1));
}

// Both buttons fill the same rectangle, so only the canvas order can decide. Back is created last
// and would win by age, yet its -1 puts it behind Front's 5.
TEST_F(HitTestTest, HigherSortingOrderCanvasCoversOneMadeLater) {
  GameObject* front = MakeCanvas("Front", 5);
  Button* top = AddButton(front, "Top", 1);
  GameObject* back = MakeCanvas("Back", -1);
  AddButton(back, "Bottom", 2);
  Tap(PointerAt(top->gameObject));
  EXPECT_THAT(counter->clicks, ElementsAre(1));
}

TEST_F(HitTestTest, PlainImageTakesTheTapAndPressesNothing) {
  AddButton(canvas, "Play", 1);
  // Created after Play under the same parent, so it lies in front of it.
  GameObject* cover = AddRect(canvas, "Cover", {1080, 1920});
  cover->AddComponent<Image>();
  EXPECT_TRUE(Tap({270, 480}));
  EXPECT_THAT(counter->clicks, IsEmpty());
  EXPECT_FALSE(Tap({270, 5000})) << "a tap off every widget is the game's";
}

TEST_F(HitTestTest, ImageThatIsNoRaycastTargetDoesNotCover) {
  Button* play = AddButton(canvas, "Play", 1);
  GameObject* glow = AddRect(canvas, "Glow", {1080, 1920});
  glow->AddComponent<Image>()->raycastTarget = false;
  glow->AddComponent<RawImage>();  // raw images take no clicks unless asked to
  Tap(PointerAt(play->gameObject));
  EXPECT_THAT(counter->clicks, ElementsAre(1));
}

TEST_F(HitTestTest, TapOnAButtonsChildPressesTheButton) {
  Button* play = AddButton(canvas, "Play", 3);
  GameObject* icon = AddRect(play->gameObject, "Icon", {100, 100});
  icon->AddComponent<Image>();
  // The icon sits at the button's centre and has no Button of its own, so the press has to pass
  // from the hit child to its parent.
  Tap(PointerAt(icon));
  EXPECT_THAT(counter->clicks, ElementsAre(3));
}

TEST_F(HitTestTest, HitsFollowAPanelThatMoved) {
  GameObject* panel = AddRect(canvas, "Panel", {1080, 1920});
  AddButton(panel, "Play", 1);
  // 1080 units are 540 pixels, which takes the button's centre from x = 270 to 810. The later tap
  // at 270 would still hit if the old rectangle were used.
  panel->localPosition.x = 1080;  // slid off to the right
  engine.RunFrame();
  Tap({270, 480});
  EXPECT_THAT(counter->clicks, IsEmpty());
}

// ---------------------------------------------------------------- sliders

class SliderTest : public UiTest {
 protected:
  SliderTest() {
    GameObject* object = AddRect(canvas, "Volume", {800, 80});  // 400 pixels wide, from x = 70
    slider = object->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // The handler is found by name on the counter's object, so the string must match the name that
    // TestUiCounter registers.
    slider->target = counter->gameObject;
    slider->method = "SliderMoved";
  }
  // The pointer at a fraction of the track.
  Vector2 At(float fraction) { return {70 + 400 * fraction, 480}; }

  Slider* slider = nullptr;
};

TEST_F(SliderTest, DragSetsRoundedValuesAndRunsTheHandlerOnlyOnChanges) {
  Input& input = engine.GetInput();
  // 0.26 of the range 0 to 10 is 2.6, which rounds to 3. The press alone sets the value, before
  // any move.
  input.QueuePointerDown(At(0.26f).x, At(0.26f).y);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(slider->Value(), 3);
  EXPECT_EQ(counter->sliderCalls, 1);
  EXPECT_TRUE(input.pointerOverUi);

  input.QueuePointerMove(At(0.28f).x, At(0.28f).y);  // still rounds to 3
  engine.RunFrame();
  EXPECT_EQ(counter->sliderCalls, 1);

  input.QueuePointerMove(At(0.74f).x, At(0.74f).y);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(slider->Value(), 7);
  EXPECT_EQ(counter->sliderCalls, 2);

  // The release position counts too: it takes the value from 7 to 9 and makes the third handler
  // call, which is checked at the end.
  input.QueuePointerUp(At(0.9f).x, At(0.9f).y);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(slider->Value(), 9);

  input.QueuePointerMove(At(0.1f).x, At(0.1f).y);  // released: moving no longer drags
  engine.RunFrame();
  EXPECT_FLOAT_EQ(slider->Value(), 9);
  EXPECT_EQ(counter->sliderCalls, 3);
}

TEST_F(SliderTest, ValueClampsToTheEndsWhenDraggedPastThem) {
  Input& input = engine.GetInput();
  input.QueuePointerDown(At(0.5f).x, At(0.5f).y);
  engine.RunFrame();
  // At(3).x is 70 + 1200 = 1270, beyond even the screen. The drag began on the slider, so it keeps
  // following the finger there; At(0).y only supplies the usual height of 480.
  input.QueuePointerMove(At(3).x, At(0).y);  // far right of the track, off the slider
  engine.RunFrame();
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  input.QueuePointerMove(At(-2).x, At(0).y);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(slider->Value(), 0);
}

TEST_F(SliderTest, SliderInANonInteractablePanelDoesNotMove) {
  AddGroup(slider->gameObject, 1, false, true);
  // Without the group this tap would set the value to 8.
  Tap(At(0.8f));
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_EQ(counter->sliderCalls, 0);
}

// ---------------------------------------------------------------- keyboard focus

class FocusTest : public UiTest {
 protected:
  FocusTest() {
    menu = AddRect(canvas, "MenuPanel", {1080, 1920});
    AddGroup(menu, 1, true, true);
    AddButton(menu, "Play", 1, {0, 300});
    AddButton(menu, "Options", 2, {0, 0});
    // Same size as the menu but created later, so this panel is on top and owns the focus until it
    // is hidden.
    pause = AddRect(canvas, "PausePanel", {1080, 1920});
    pauseGroup = AddGroup(pause, 1, true, true);
    AddButton(pause, "Resume", 3, {0, -300});
    AddButton(pause, "Restart", 4, {0, -600});
    // Placed above Resume, so it would be the first stop if locked buttons were not skipped.
    Button* off = AddButton(pause, "Locked", 5, {0, 600});
    off->interactable = false;
  }
  // One key per frame, so each press is handled before the next is queued.
  void Key(const char* name) {
    engine.GetInput().QueueKey(name);
    engine.RunFrame();
  }
  std::string Focused() const { return ui->FocusedWidget() ? ui->FocusedWidget()->name : "none"; }

  GameObject* menu = nullptr;
  GameObject* pause = nullptr;
  CanvasGroup* pauseGroup = nullptr;
};

TEST_F(FocusTest, TabWalksTheTopPanelsInteractableButtonsAndReturnPressesTheFocusedOne) {
  Key("Return");
  EXPECT_THAT(counter->clicks, IsEmpty()) << "no focus yet";
  Key("Tab");
  EXPECT_EQ(Focused(), "Resume");
  Key("Tab");
  EXPECT_EQ(Focused(), "Restart");
  // Restart is the last stop, so Down goes round to Resume, and Up then goes back round to
  // Restart.
  Key("Down");
  EXPECT_EQ(Focused(), "Resume") << "wraps round, skipping the locked button";
  Key("Up");
  EXPECT_EQ(Focused(), "Restart");
  Key("Return");
  Key("Space");
  EXPECT_THAT(counter->clicks, ElementsAre(4, 4));
}

TEST_F(FocusTest, GameKeysLeaveTheFocusAlone) {
  Key("Tab");
  // Left and Right are in the list because the focus is on a button; on a slider, Right changes
  // the value.
  for (const char* key : {"3", "Left", "Right", "T", "F", "P", "Escape"}) Key(key);
  EXPECT_EQ(Focused(), "Resume");
  EXPECT_THAT(counter->clicks, IsEmpty());
}

TEST_F(FocusTest, FocusMovesToTheMenuOnceThePausePanelIsHidden) {
  Key("Tab");
  // The focus was on Resume when the panel vanished. Return must not press it, and the next Tab
  // starts afresh at the menu's highest button.
  pauseGroup->alpha = 0;
  pauseGroup->blocksRaycasts = false;
  Key("Return");
  EXPECT_THAT(counter->clicks, IsEmpty()) << "the hidden button is not pressed";
  Key("Tab");
  EXPECT_EQ(Focused(), "Play");
  Key("Return");
  EXPECT_THAT(counter->clicks, ElementsAre(1));
}

TEST_F(FocusTest, ASwitchWithAGroupOfItsOwnAndASliderAreStopsOfTheirPanelInReadingOrder) {
  pauseGroup->alpha = 0;
  pauseGroup->interactable = pauseGroup->blocksRaycasts = false;
  // An operation switch that is off: faded by a group of its own.
  AddGroup(AddButton(menu, "Switch", 6, {0, -300})->gameObject, 0.6f, true, true);
  Slider* volume = AddRect(menu, "Volume", {540, 80}, {0, 600})->AddComponent<Slider>();  // 0..1, at 0
  std::vector<std::string> ring;
  // Five steps for four stops, so the last one shows the wrap. Volume was added last but comes
  // first because it stands highest, at y = 600.
  for (int i = 0; i < 5; ++i) {
    Key("Tab");
    ring.push_back(Focused());
  }
  EXPECT_THAT(ring, ElementsAre("Volume", "Play", "Options", "Switch", "Volume"));
  Key("Right");
  EXPECT_FLOAT_EQ(volume->Value(), 0.1f) << "a tenth of the range for a slider of fractions";
  // PageUp adds half the range: 0.1 + 0.5 = 0.6.
  Key("PageUp");
  EXPECT_FLOAT_EQ(volume->Value(), 0.6f);
  Key("Return");
  EXPECT_THAT(counter->clicks, IsEmpty());
}

TEST_F(FocusTest, ATapDropsTheFocus) {
  Key("Tab");
  // A corner that no button covers, so the focus is lost even when the tap presses nothing.
  Tap({5, 5});
  EXPECT_EQ(Focused(), "none");
}

}  // namespace
