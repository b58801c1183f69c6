// Where widgets land on screen: the canvas scaler, anchors, pivots, offsets and scaled parents.
#include <gtest/gtest.h>

#include "platform/ui_layout.h"
#include "platform/ui_test_fixture.h"

namespace {

// Places rects under a canvas and compares where they land, in pixels from the top left, with
// results worked out by hand. The canvas scaler sets the pixels per unit; anchors, pivot, offset
// and the parent's scale then place each rect within its parent. RectOf gives the result without a
// frame having run first. Offsets count y upwards while the results count it downwards, so signs
// flip between the two.
void ExpectRect(const ScreenRect& got, const ScreenRect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << "x";
  EXPECT_NEAR(got.y, want.y, 0.01f) << "y";
  EXPECT_NEAR(got.w, want.w, 0.01f) << "w";
  EXPECT_NEAR(got.h, want.h, 0.01f) << "h";
}

struct ScalerCase {
  int width, height;
  // 0 scales by width and 1 by height; values in between blend the logarithms of the two ratios.
  float match;
  ScreenRect centredButton;  // a 540 x 160 button in the middle of a 1080 x 1920 reference canvas
  // Rows that leave this out get false.
  bool keepReferenceHeight = false;
};

class CanvasScalerTest : public UiTest, public testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, CentredButtonScalesWithTheScreen) {
  const ScalerCase& c = GetParam();
  engine.SetScreenSize(c.width, c.height);
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
  canvas->GetComponent<CanvasScaler>()->keepReferenceHeight = c.keepReferenceHeight;
  Button* button = AddButton(canvas, "Play", 1);
  ExpectRect(RectOf(button->gameObject), c.centredButton);
}

// On 540 x 960 both ratios are 0.5, so the match makes no difference. On 1080 x 2400 matched by
// width the scale is 1, and the button starts at (1080 - 540) / 2 = 270 and (2400 - 160) / 2 =
// 1120.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         testing::Values(ScalerCase{540, 960, 0, {135, 440, 270, 80}},
                                         ScalerCase{540, 960, 1, {135, 440, 270, 80}},
                                         ScalerCase{1080, 2400, 0, {270, 1120, 540, 160}},
                                         // scale 2400 / 1920 = 1.25: the canvas is 864 wide
                                         ScalerCase{1080, 2400, 1, {202.5f, 1100, 675, 200}},
                                         // halfway: 2^((log2 1 + log2 1.25) / 2) = sqrt(1.25)
                                         ScalerCase{1080, 2400, 0.5f,
                                                    {540 - 270 * 1.118034f, 1200 - 80 * 1.118034f,
                                                     540 * 1.118034f, 160 * 1.118034f}},
                                         // a tablet: by width (scale 0.711) the canvas would be 1350 high; kept
                                         // at 1920 high (scale 0.5) it is 1536 wide instead
                                         ScalerCase{768, 960, 0, {384 - 192, 480 - 56.889f, 384, 113.778f}},
                                         ScalerCase{768, 960, 0, {384 - 135, 480 - 40, 270, 80}, true},
                                         // a tall phone is not touched: the canvas is taller than the reference
                                         ScalerCase{1080, 2400, 0, {270, 1120, 540, 160}, true}));

TEST(CanvasScaleFactorTest, NoScalerOrABrokenOneMeansOnePixelPerUnit) {
  Engine engine;
  GameObject* root = engine.CreateObject("Canvas");
  EXPECT_FLOAT_EQ(CanvasScaleFactor(nullptr, 540, 960), 1);
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  // A reference width of zero gives no usable ratio, so the factor is 1 and not the 0.5 that the
  // height alone would give.
  scaler->referenceResolution = {0, 1920};
  EXPECT_FLOAT_EQ(CanvasScaleFactor(scaler, 540, 960), 1);
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 7;  // out of range: treated as 1
  EXPECT_FLOAT_EQ(CanvasScaleFactor(scaler, 1080, 2400), 1.25f);
}

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, CornerAnchorPivotAndOffsetInCanvasUnits) {
  engine.SetScreenSize(1080, 2400);
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;  // 1.25 pixels per unit
  GameObject* badge = AddRect(canvas, "Badge", {200, 100}, {40, -60});
  auto* rect = badge->GetComponent<RectTransform>();
  // With y counted upwards, (0, 1) is the top left corner for the anchors and the pivot alike. The
  // offset becomes 40 * 1.25 = 50 to the right and 60 * 1.25 = 75 down, and the size 250 x 125.
  rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
  ExpectRect(RectOf(badge), {50, 75, 250, 125});
}

TEST_F(RectTransformTest, StretchedAnchorsSpanTheParentPlusSizeDelta) {
  // Between stretched anchors the size is added to the parent's span, so negative numbers leave a
  // margin: (1080 - 100) / 2 = 490 pixels wide and (1920 - 200) / 2 = 860 high.
  GameObject* panel = AddRect(canvas, "Panel", {-100, -200});
  auto* rect = panel->GetComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  // 540 x 960 at half scale: 50 and 100 pixels less than the screen, centred
  ExpectRect(RectOf(panel), {25, 50, 490, 860});
}

TEST_F(RectTransformTest, ScaledParentShrinksChildrenAndTheirOffsetsAboutItsPivot) {
  engine.SetScreenSize(1080, 1920);
  GameObject* panel = AddRect(canvas, "Panel", {1080, 1920});
  panel->localScale = {0.5f, 0.5f, 1};
  // The panel's scale halves the offset as well as the size. The button's centre is at 540 + 200 *
  // 0.5 = 640, and half its width of 270 to the left gives 505.
  Button* button = AddButton(panel, "Play", 1, {200, 0});
  ExpectRect(RectOf(panel), {270, 480, 540, 960});
  ExpectRect(RectOf(button->gameObject), {505, 920, 270, 80});
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformPassesItsParentsRectOn) {
  GameObject* panel = AddRect(canvas, "Panel", {400, 300}, {100, 50});
  GameObject* holder = engine.CreateObject("Holder", panel);
  // With stretched anchors and no added size this rect equals whatever its parent hands down; if
  // Holder passed on the canvas instead, it would fill the screen.
  GameObject* fill = AddRect(holder, "Fill", {0, 0});
  auto* rect = fill->GetComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  ExpectRect(RectOf(holder), RectOf(panel));
  ExpectRect(RectOf(fill), RectOf(panel));
}

TEST_F(RectTransformTest, FollowsItsObjectFromFrameToFrame) {
  GameObject* panel = AddRect(canvas, "Panel", {400, 300});
  const ScreenRect before = RectOf(panel);
  panel->localPosition.x = 200;  // what the canvas animation does to slide a panel in
  engine.RunFrame();
  // 200 units at half scale are 100 pixels.
  EXPECT_NEAR(RectOf(panel).x - before.x, 100, 0.01f);
}

TEST_F(RectTransformTest, InactiveObjectsAndObjectsOffCanvasAreNotLaidOut) {
  GameObject* panel = AddRect(canvas, "Panel", {400, 300});
  GameObject* loose = engine.CreateObject("Loose");
  // It has a RectTransform but no canvas above it, so there is nothing to place it in.
  loose->AddComponent<RectTransform>();
  panel->SetActive(false);
  // Only the returned bool is checked; the rect is not read after a refusal.
  ScreenRect rect;
  EXPECT_FALSE(ui->ScreenRectOf(*panel, rect));
  EXPECT_FALSE(ui->ScreenRectOf(*loose, rect));
}

}  // namespace
