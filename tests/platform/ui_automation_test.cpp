// Scripts press buttons by path through real hit-testing, and say clearly why a press cannot happen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "shell/script_driver.h"
#include "platform/ui_test_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds two full-canvas panels, each holding a PlayButton that reports its own number to the
// counter, and presses them by path. Press returns an empty string or a reason and only queues the
// pointer, so a frame has to run before the clicks are read. The derived fixtures reuse the
// panels: two run tables of failing presses, and one feeds script text to a ScriptDriver, which is
// asked for its status before each frame.
class PressTest : public UiTest {
 public:
  PressTest() {
    menu = AddRect(canvas, "MenuPanel", {1080, 1920});
    menuGroup = AddGroup(menu, 1, true, true);
    play = AddButton(menu, "PlayButton", 1, {0, 300});
    // This panel spans the same area as the menu and comes after it, yet the menu's button can
    // still be hit, because the panel has no Image. The "covered" case below adds an Image of the
    // same size to get the opposite.
    GameObject* custom = AddRect(canvas, "CustomizationPanel", {1080, 1920});
    AddGroup(custom, 1, true, true);
    AddButton(custom, "PlayButton", 2, {0, -300});
  }
  GameObject* menu = nullptr;
  CanvasGroup* menuGroup = nullptr;
  Button* play = nullptr;
};

TEST_F(PressTest, PressClicksTheButtonInTheNextFrameAndLiftsThePointerAfter) {
  EXPECT_EQ(ui->Press("MenuPanel/PlayButton"), "");
  EXPECT_THAT(counter->clicks, IsEmpty()) << "the press goes through the next frame's input";
  engine.RunFrame();
  EXPECT_THAT(counter->clicks, ElementsAre(1));
  EXPECT_TRUE(engine.GetInput().pointerOverUi);
  // A second frame with no new press shows that the lift needs no call from the test and adds no
  // second click.
  engine.RunFrame();
  EXPECT_FALSE(engine.GetInput().PointerHeld());
  EXPECT_THAT(counter->clicks, ElementsAre(1));
}

TEST_F(PressTest, FullPathAndAnySuffixAtASlashFindTheButton) {
  EXPECT_EQ(ui->Press("Canvas/CustomizationPanel/PlayButton"), "");
  // The first press gets a frame of its own before the next is queued, so two separate clicks are
  // expected.
  engine.RunFrame();
  EXPECT_EQ(ui->Press("CustomizationPanel/PlayButton"), "");
  engine.RunFrame();
  EXPECT_THAT(counter->clicks, ElementsAre(2, 2));
}

struct PressError {
  const char* path;
  const char* message;
};

class PressErrorTest : public PressTest, public testing::WithParamInterface<PressError> {};

TEST_P(PressErrorTest, LookupFailuresNameTheCandidates) {
  // The whole message is compared, so the order of the candidates counts too: the menu's button
  // was added first and is named first.
  EXPECT_EQ(ui->Press(GetParam().path), GetParam().message);
  // A press that was reported as failed but queued all the same would show up as a click in this
  // frame.
  engine.RunFrame();
  EXPECT_THAT(counter->clicks, IsEmpty());
}

// MenuPanel exists but carries no Button, so it gets the same answer as a name found nowhere.
INSTANTIATE_TEST_SUITE_P(
    Lookups, PressErrorTest,
    testing::Values(PressError{"Missing", "no button \"Missing\""},
                    PressError{"Button", "no button \"Button\""},  // a suffix must start at a slash
                    PressError{"MenuPanel", "no button \"MenuPanel\""},
                    PressError{"PlayButton", "\"PlayButton\" is not unique: Canvas/MenuPanel/PlayButton, "
                                             "Canvas/CustomizationPanel/PlayButton"}));

struct Refusal {
  const char* what;
  // A lambda without captures converts to this plain pointer. It takes the fixture as an argument
  // because the table is filled before a fixture exists, and it can reach only public members.
  void (*spoil)(PressTest&);
  const char* says;
};

class PressRefusalTest : public PressTest, public testing::WithParamInterface<Refusal> {};

TEST_P(PressRefusalTest, RefusesAButtonThePlayerCouldNotPress) {
  // No frame runs between the change and the press, so Press has to judge the state as it stands
  // now, not as the last frame left it.
  GetParam().spoil(*this);
  const std::string why = ui->Press("MenuPanel/PlayButton");
  EXPECT_THAT(why, HasSubstr("\"MenuPanel/PlayButton\" "));
  EXPECT_THAT(why, HasSubstr(GetParam().says));
  engine.RunFrame();
  EXPECT_THAT(counter->clicks, IsEmpty());
}

// Locks and alpha set on the panel's group must reach the button inside it. The mask covers
// because it is added after both panels. Moving the menu by 3000 units puts the button's centre at
// 270 + 1500 = 1770 on a screen 540 pixels wide. The names become test names, where gtest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Spoilt, PressRefusalTest,
    testing::Values(Refusal{"inactive", [](PressTest& t) { t.play->gameObject->SetActive(false); }, "is hidden"},
                    Refusal{"transparent", [](PressTest& t) { t.menuGroup->alpha = 0; }, "is hidden"},
                    Refusal{"locked", [](PressTest& t) { t.play->interactable = false; }, "is not interactable"},
                    Refusal{"panel_locked", [](PressTest& t) { t.menuGroup->interactable = false; },
                            "is not interactable"},
                    Refusal{"covered",
                            [](PressTest& t) { t.AddRect(t.canvas, "Mask", {1080, 1920})->AddComponent<Image>(); },
                            "is covered by Canvas/Mask"},
                    Refusal{"off_screen", [](PressTest& t) { t.menu->localPosition.x = 3000; }, "is off screen"},
                    Refusal{"clicks_pass", [](PressTest& t) { t.menuGroup->blocksRaycasts = false; },
                            "takes no clicks"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST_F(PressTest, SlideSetsTheValueThroughTheHandler) {
  GameObject* object = AddRect(menu, "DifficultySlider", {800, 80}, {0, -700});
  Slider* slider = object->AddComponent<Slider>();
  slider->maxValue = 10;
  // Whole numbers turn the 4.4 asked for below into 4, so the later request for 4 finds that value
  // already set.
  slider->wholeNumbers = true;
  slider->target = counter->gameObject;
  slider->method = "SliderMoved";
  // Unlike Press, Slide takes effect within the call: this test runs no frame at all.
  EXPECT_EQ(ui->Slide("DifficultySlider", 4.4f), "");
  EXPECT_FLOAT_EQ(slider->Value(), 4);
  EXPECT_EQ(ui->Slide("DifficultySlider", 4), "");
  EXPECT_EQ(counter->sliderCalls, 1) << "same value: no change call";
  EXPECT_EQ(ui->Slide("Missing", 1), "no slider \"Missing\"");
  // The lock sits on the parent's group, and the refused call must leave the value at 4.
  menuGroup->interactable = false;
  EXPECT_THAT(ui->Slide("DifficultySlider", 9), HasSubstr("not interactable"));
  EXPECT_FLOAT_EQ(slider->Value(), 4);
}

class ScriptPressTest : public PressTest {
 public:
  // Returns void because ASSERT_TRUE leaves the function with a bare return. The name "s.txt"
  // comes back as the prefix of script errors.
  void Load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(script.LoadText(text, "s.txt", error)) << error;
  }
  // Runs frames while the script runs, at most `limit`; returns how it stands.
  ScriptDriver::Status Run(int limit = 200) {
    ScriptDriver::Status status = ScriptDriver::Status::Running;
    // The status is asked for before each frame, and once it is no longer Running no further frame
    // runs. Reaching the limit returns Running and leaves the script loaded, so another Run
    // carries on from there.
    for (int frame = 0;
         frame < limit && (status = script.BeforeFrame(engine)) == ScriptDriver::Status::Running; ++frame)
      engine.RunFrame();
    return status;
  }
  ScriptDriver::Status RunScript(const std::string& text, int limit = 200) {
    Load(text);
    return Run(limit);
  }
  // A tap command at the object's centre, in the window pixels a screenshot shows (origin top left).
  std::string TapLine(const GameObject* object) {
    // On the 540 x 960 screen the menu's button is centred at (270, 330) and the other one at
    // (270, 630).
    const ScreenRect r = RectOf(object);
    return "tap " + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2) + "\n";
  }
  ScriptDriver script;
};

// The two play buttons sit 300 reference pixels above and below the middle, so a Y taken from the wrong edge
// lands on the other one.
TEST_F(ScriptPressTest, TapTakesWindowPixelsFromTheTopLeftAndLiftsTheFingerAfter) {
  EXPECT_EQ(RunScript(TapLine(play->gameObject)), ScriptDriver::Status::Finished);
  EXPECT_THAT(counter->clicks, ElementsAre(1));
  EXPECT_FALSE(engine.GetInput().PointerHeld());
}

TEST_F(ScriptPressTest, PressesAndTapsInARowEachGetTheirOwnFinger) {
  EXPECT_EQ(RunScript("press MenuPanel/PlayButton\npress CustomizationPanel/PlayButton\n" +
                      TapLine(play->gameObject) + "press CustomizationPanel/PlayButton\n"),
            ScriptDriver::Status::Finished);
  EXPECT_THAT(counter->clicks, ElementsAre(1, 2, 1, 2));
}

TEST_F(ScriptPressTest, APressWaitsForItsButtonToComeIn) {
  menuGroup->alpha = 0;  // the menu is still fading in
  // Ten frames must stay below PATIENCE_FRAMES, or the script would fail before the menu comes in.
  EXPECT_EQ(RunScript("press MenuPanel/PlayButton\n", 10), ScriptDriver::Status::Running);
  EXPECT_THAT(counter->clicks, IsEmpty());
  menuGroup->alpha = 1;
  EXPECT_EQ(Run(), ScriptDriver::Status::Finished);
  EXPECT_THAT(counter->clicks, ElementsAre(1));
}

TEST_F(ScriptPressTest, APressOfAButtonThatNeverComesFailsWithTheReasonAfterItsPatience) {
  // The failure is reported by the status call that follows the last patient frame, so the loop
  // needs more turns than PATIENCE_FRAMES; with too few it would end as Running.
  const int limit = static_cast<int>(ScriptDriver::PATIENCE_FRAMES) + 2;
  EXPECT_EQ(RunScript("press MenuPanel/Missing\n", limit), ScriptDriver::Status::Failed);
  EXPECT_EQ(script.Error(), "s.txt:1: no button \"MenuPanel/Missing\"");
  // The failing call runs no frame of its own, so the count stops exactly at the patience.
  EXPECT_EQ(engine.Time().frameCount, static_cast<uint64_t>(ScriptDriver::PATIENCE_FRAMES));
}

}  // namespace
