// What the UI puts on screen, read back from headless screenshots: colours, fading groups, order, press squeeze.
#include <unistd.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/ui_test_fixture.h"

namespace {

// Builds widgets over a blue backdrop, runs a frame, saves it as a picture and compares single
// pixels of it with the expected colours. Blue at a probed pixel therefore means that nothing else
// was drawn there. PixelAfterFrame runs a new frame at every call, so changes must be made before
// it; tests that probe several pixels of one frame take a single ShotAfterFrame and use PixelOf.
// The canvas is 1080 x 1920 units on 540 x 960 pixels, so sizes halve on screen.
struct Rgb {
  int r, g, b;
};

const Color BLUE{0, 0, 1, 1};
const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};

class UiDrawingTest : public UiTest {
 public:
  UiDrawingTest() {
    engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr));
    // Added first, so that whatever a test puts on the canvas later is drawn over it.
    background = AddImage(canvas, "Background", {1080, 1920}, BLUE);
  }

  GameObject* AddImage(GameObject* parent, const char* name, Vector2 size, Color color, Vector2 position = {0, 0}) {
    GameObject* object = AddRect(parent, name, size, position);
    object->AddComponent<Image>()->color = color;
    return object;
  }

  using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

  // Runs one frame with a screenshot and reads it back as RGBA bytes.
  SurfacePtr ShotAfterFrame() {
    // The process id and the test's name keep tests that run at the same time from writing to the
    // same file.
    const std::string path = testing::TempDir() + "ui_drawing_" + std::to_string(getpid()) + "_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    // The request has to come before the frame, since it is that frame which writes the file.
    engine.RequestScreenshot(path);
    engine.RunFrame();
    SurfacePtr shot(IMG_Load(path.c_str()), SDL_FreeSurface);
    // Removed before the check, so a picture that fails to load is not left behind either.
    std::remove(path.c_str());
    if (!shot) return {nullptr, SDL_FreeSurface};
    // A loaded picture may have another pixel layout. RGBA32 puts the bytes in the order red,
    // green, blue, alpha on any machine, which PixelOf relies on.
    return {SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
  }

  static Rgb PixelOf(const SDL_Surface& shot, int x, int y) {
    // Rows are pitch bytes apart, which can be more than width * 4 because of padding. The caller
    // must keep x and y inside the picture.
    const auto* p = static_cast<const Uint8*>(shot.pixels) + y * shot.pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

  // The pixel at (x, y), top-left origin, of a frame run now.
  Rgb PixelAfterFrame(int x, int y) {
    SurfacePtr shot = ShotAfterFrame();
    if (!shot) {
      // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
      // the test goes on.
      ADD_FAILURE() << "no screenshot";
      return {-1, -1, -1};
    }
    return PixelOf(*shot, x, y);
  }

  GameObject* background = nullptr;
};

void ExpectColour(Rgb got, Rgb want, const char* what) {
  // The margin of 3 allows for rounding when colours are blended.
  EXPECT_NEAR(got.r, want.r, 3) << what;
  EXPECT_NEAR(got.g, want.g, 3) << what;
  EXPECT_NEAR(got.b, want.b, 3) << what;
}

TEST_F(UiDrawingTest, ImageFillsItsRectWithItsColour) {
  // The button size of 540 x 160 units becomes 270 x 80 pixels about (270, 480). The outside
  // probes at x = 130 and y = 525 are 5 pixels clear of it.
  AddImage(canvas, "Box", UiTest::BUTTON_SIZE, RED);  // pixels 135..405 x 440..520
  ExpectColour(PixelAfterFrame(270, 480), {255, 0, 0}, "inside");
  ExpectColour(PixelAfterFrame(130, 480), {0, 0, 255}, "left of it");
  ExpectColour(PixelAfterFrame(270, 525), {0, 0, 255}, "below it");
}

TEST_F(UiDrawingTest, GroupAlphasMultiplyWithTheColoursAlpha) {
  GameObject* panel = AddRect(canvas, "Panel", {1080, 1920});
  AddGroup(panel, 0.5f, true, true);
  // The alphas give 0.5 * 0.5 = 0.25, so red is 255 * 0.25 = 63.75 and the blue left over is 255 *
  // 0.75 = 191.25.
  AddImage(panel, "Box", UiTest::BUTTON_SIZE, {1, 0, 0, 0.5f});
  ExpectColour(PixelAfterFrame(270, 480), {64, 0, 191}, "a quarter red over blue");
}

TEST_F(UiDrawingTest, HiddenPanelsAndInactiveObjectsDrawNothing) {
  GameObject* panel = AddRect(canvas, "Panel", {1080, 1920});
  CanvasGroup* group = AddGroup(panel, 0, true, true);
  GameObject* box = AddImage(panel, "Box", UiTest::BUTTON_SIZE, RED);
  ExpectColour(PixelAfterFrame(270, 480), {0, 0, 255}, "transparent panel");
  // Each cause is undone before the next is set, so every probe tests one reason for drawing
  // nothing.
  group->alpha = 1;
  box->SetActive(false);
  ExpectColour(PixelAfterFrame(270, 480), {0, 0, 255}, "inactive image");
  box->SetActive(true);
  box->GetComponent<Image>()->enabled = false;
  ExpectColour(PixelAfterFrame(270, 480), {0, 0, 255}, "disabled image");
}

TEST_F(UiDrawingTest, ChildrenDrawOverParentsAndCanvasesBySortingOrder) {
  GameObject* parent = AddImage(canvas, "Parent", UiTest::BUTTON_SIZE, RED);
  AddImage(parent, "Child", {100, 100}, GREEN);
  ExpectColour(PixelAfterFrame(270, 480), {0, 255, 0}, "child over parent");
  GameObject* front = MakeCanvas("Front", 2);
  AddImage(front, "Cover", {1080, 1920}, RED);
  GameObject* back = MakeCanvas("Back", 1);  // made later, sorted below Front
  AddImage(back, "Under", {1080, 1920}, GREEN);
  // The corner lies outside the red Parent box, so red here can only come from Front.
  ExpectColour(PixelAfterFrame(20, 20), {255, 0, 0}, "higher sorting order on top");
}

TEST_F(UiDrawingTest, PreserveAspectFitsThePictureInsideTheRect) {
  GameObject* wide = AddImage(canvas, "Wide", {800, 200}, RED);  // pixels 70..470, a 100 pixel square fits
  Image* image = wide->GetComponent<Image>();
  image->sprite = {"button_round"};
  ExpectColour(PixelAfterFrame(270, 480), {255, 0, 0}, "stretched, centre");
  const Rgb stretchedSide = PixelAfterFrame(110, 480);
  // This asks only that something covers the backdrop, not for full red. Fitted, the square spans
  // 220..320, which leaves x = 110 clear.
  EXPECT_NE(stretchedSide.b, 255) << "the stretched picture reaches the side";
  image->preserveAspect = true;
  ExpectColour(PixelAfterFrame(110, 480), {0, 0, 255}, "fitted: the side stays clear");
  ExpectColour(PixelAfterFrame(270, 480), {255, 0, 0}, "fitted, centre");
}

TEST_F(UiDrawingTest, PressedButtonShrinksBrieflyAndComesBack) {
  Button* button = AddButton(canvas, "Play", 1);  // pixels 135..405
  button->GetComponent<Image>()->color = RED;
  // The probe is 3 pixels inside the edge and 132 from the centre, so a squeeze of little more
  // than 2 percent uncovers the backdrop.
  ExpectColour(PixelAfterFrame(138, 480), {255, 0, 0}, "at rest, just inside the left edge");
  engine.GetInput().QueuePointerDown(270, 480);
  // The queued press is handled by the frame this call runs, so the squeeze must show without a
  // frame's delay.
  ExpectColour(PixelAfterFrame(138, 480), {0, 0, 255}, "squeezed in the frame of the press");
  engine.GetInput().QueuePointerUp(270, 480);
  for (int i = 0; i < 10; ++i) engine.RunFrame();
  ExpectColour(PixelAfterFrame(138, 480), {255, 0, 0}, "back after a fifth of a second");
  EXPECT_EQ(counter->clicks.size(), 1u);
}

TEST_F(UiDrawingTest, KeyboardFocusDrawsAnOutlineAroundTheButton) {
  AddButton(canvas, "Play", 1);  // pixels 135..405; the outline sits 3..9 pixels outside
  ExpectColour(PixelAfterFrame(128, 480), {0, 0, 255}, "no focus yet");
  engine.GetInput().QueueKey("Tab");
  // The outline covers 126..132 on the left side, so 128 lies in it and 133 falls in the gap
  // before the button at 135.
  ExpectColour(PixelAfterFrame(128, 480), {66, 97, 237}, "the focus colour, not the backdrop's blue");
  ExpectColour(PixelAfterFrame(133, 480), {0, 0, 255}, "a gap between the outline and the button");
}

// A slider of 0..10 at 400 x 40 pixels from x = 70, over a green track child; a plain red fill, a yellow handle.
class SliderDrawingTest : public UiDrawingTest {
 public:
  SliderDrawingTest() {
    GameObject* object = AddRect(canvas, "Volume", {800, 80});
    slider = object->AddComponent<Slider>();
    slider->maxValue = 10;
    // Half of the range puts the end of the fill and the handle's centre at 70 + 400 * 5 / 10 =
    // 270.
    slider->value = 5;
    slider->fillColor = RED;
    slider->handleColor = YELLOW;
    slider->handleSize = {40, 120};  // 20 x 60 pixels
    // Children are otherwise drawn over their parent, but the slider's own fill and handle are
    // expected on top of this one.
    AddImage(object, "Track", {800, 80}, GREEN);
  }
  static constexpr Color YELLOW{1, 1, 0, 1};
  Slider* slider = nullptr;
};

TEST_F(SliderDrawingTest, FillReachesTheValueOverTheTrackAndTheHandleSitsOnIt) {
  SurfacePtr shot = ShotAfterFrame();
  ASSERT_TRUE(shot);
  ExpectColour(PixelOf(*shot, 100, 480), {255, 0, 0}, "filled, left of the value");
  ExpectColour(PixelOf(*shot, 400, 480), {0, 255, 0}, "the track, right of the value");
  ExpectColour(PixelOf(*shot, 270, 480), {255, 255, 0}, "the handle on the value");
  // The track covers rows 460..500 and the handle 450..510, so row 455 belongs to the handle
  // alone.
  ExpectColour(PixelOf(*shot, 270, 455), {255, 255, 0}, "the handle is taller than the track");
  ExpectColour(PixelOf(*shot, 290, 480), {0, 255, 0}, "beside the handle");
  slider->value = 10;
  // At either end of the range the handle is well away from the probed pixel, which shows just
  // fill or track.
  ExpectColour(PixelAfterFrame(400, 480), {255, 0, 0}, "full");
  slider->value = 0;
  ExpectColour(PixelAfterFrame(100, 480), {0, 255, 0}, "empty");
}

TEST_F(SliderDrawingTest, TheFillKeepsToItsHeightAndLaterSiblingsCoverTheSlider) {
  // The band is 470..490, so row 495 misses the fill but still lies on the track.
  slider->fillHeight = 40;  // 20 pixels about the middle
  ExpectColour(PixelAfterFrame(100, 488), {255, 0, 0}, "inside the fill's band");
  ExpectColour(PixelAfterFrame(100, 495), {0, 255, 0}, "below the fill's band");
  AddImage(canvas, "Cover", {200, 200}, BLUE);  // pixels 220..320 about the handle
  ExpectColour(PixelAfterFrame(270, 480), {0, 0, 255}, "a later sibling is drawn over the handle");
  slider->handleColor.a = 0;
  slider->fillColor.a = 0;
  // With the value at 5 this pixel would be red if the fill were drawn; the cover starts at 220
  // and does not reach it.
  ExpectColour(PixelAfterFrame(100, 480), {0, 255, 0}, "clear parts are left out");
}

TEST_F(UiDrawingTest, LabelsDrawInTheirRect) {
  GameObject* box = AddImage(canvas, "Box", {1000, 400}, {0, 0, 0, 1});
  GameObject* label = AddRect(box, "Label", {1000, 400});
  Text* text = label->AddComponent<Text>();
  text->text = "MMMMMMMM";
  text->fontSize = 300;
  text->color = {1, 1, 1, 1};
  SurfacePtr shot = ShotAfterFrame();
  ASSERT_TRUE(shot);
  int lit = 0;  // pixels of the middle row lit by the white letters
  // The black box spans 20..520, so bright pixels in this stretch can only come from the letters.
  for (int x = 20; x < 520; ++x) {
    const Rgb p = PixelOf(*shot, x, 480);
    if (p.r > 200 && p.g > 200 && p.b > 200) ++lit;
  }
  // A low bound keeps the test independent of the exact shape of the letters.
  EXPECT_GT(lit, 20);
}

}  // namespace
