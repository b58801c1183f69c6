// The dump's screen geometry: where each drawn thing lies in window pixels, what is in front, what is drawn.
#include "platform/state_dump.h"

#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/line_renderer.h"
#include "platform/particle_emitter.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/ui_test_fixture.h"

namespace {

using nlohmann::json;

// Puts a few known objects into an engine, runs one frame and compares the JSON that DumpState
// gives with pixel rects worked out by hand. DumpAfterFrame is the step between the two halves of
// a test: objects and screen size are set before it, and Fields and ExpectRect read its result
// after it. Expected rects rest on two scales: canvas units are the screen width / 1080, world
// units are the screen height / 10. Both world and canvas count y upwards while window pixels
// count it downwards, so the expected tops subtract a height above the middle and add a depth
// below it.
constexpr float PIXEL = 0.51f;  // the rects are exact up to rounding

struct ScreenSize {
  int width;
  int height;
  friend void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }
};

class DumpGeometryTest : public UiTest {
 public:
  DumpGeometryTest() {
    engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr));
    // Twice this half height is 10 units over the whole screen, which is where the divisions by 10
    // in the tests come from.
    engine.CreateObject("Main Camera")->AddComponent<Camera>();  // half height 5 world units
  }

  // The fields the dump gives the component `type` of the object at `path`; null when it is not there.
  static json Fields(const json& dump, const std::string& path, const std::string& type) {
    // A missing object fails the test here, but a missing component passes silently as null and
    // shows up first in the caller's own check.
    for (const json& object : dump["objects"])
      if (object["path"] == path) return object["components"].value(type, json());
    ADD_FAILURE() << path << " is not in the dump";
    return json();
  }

  json DumpAfterFrame() {
    // The frame has to run first: the dump describes the frame that has just run, not changes made
    // since.
    engine.RunFrame();
    return json::parse(DumpState(engine));
  }

  static void ExpectRect(const json& got, float x, float y, float w, float h, const std::string& what) {
    // Guards the four index reads below. Inside a helper the assertion leaves just the helper, so
    // the calling test goes on with its other checks.
    ASSERT_TRUE(got.is_array() && got.size() == 4) << what << ": " << got;
    EXPECT_NEAR(got[0].get<float>(), x, PIXEL) << what << " left";
    EXPECT_NEAR(got[1].get<float>(), y, PIXEL) << what << " top";
    EXPECT_NEAR(got[2].get<float>(), w, PIXEL) << what << " width";
    EXPECT_NEAR(got[3].get<float>(), h, PIXEL) << what << " height";
  }

  // The position is the sprite's centre: one unit square at (1, 1) reaches from 0.5 to 1.5 both
  // ways.
  SpriteRenderer* AddSprite(const char* name, Vector3 at, Color colour = {}) {
    GameObject* object = engine.CreateObject(name);
    object->localPosition = at;
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{"background"};
    sprite->size = {1, 1};
    sprite->color = colour;
    return sprite;
  }

  Image* AddImage(GameObject* parent, const char* name, Vector2 size, Color colour = {}) {
    Image* image = AddRect(parent, name, size)->AddComponent<Image>();
    image->color = colour;
    return image;
  }
};

class DumpGeometryOnScreensTest : public DumpGeometryTest, public testing::WithParamInterface<ScreenSize> {
 protected:
  // Runs after the fixture's constructor and before the test body, so the size is set before the
  // first frame lays anything out.
  void SetUp() override { engine.SetScreenSize(GetParam().width, GetParam().height); }
};

// A panel in the lower half and its button, laid out on the 1080 x 1920 canvas that scales with the width.
TEST_P(DumpGeometryOnScreensTest, AButtonCoversItsRectAndLiesInFrontOfItsPanel) {
  GameObject* panel = AddImage(canvas, "Panel", {1080, 600})->gameObject;
  panel->localPosition = {0, -200, 0};
  Button* button = AddButton(panel, "PlayButton", 1, {0, 100});
  Text* label = AddRect(button->gameObject, "Label", {540, 160})->AddComponent<Text>();
  label->text = "Play";
  const json dump = DumpAfterFrame();

  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  // On 540 x 960 this is 0.5: the button is 270 x 80 pixels, its left is 270 - 135 = 135 and its
  // top 480 + 50 - 40 = 490.
  const float unit = w / 1080;  // pixels per canvas unit
  EXPECT_EQ(dump["screen"], json::array({GetParam().width, GetParam().height}));
  const json image = Fields(dump, "Canvas/Panel/PlayButton", "Image");
  // Centred 100 - 200 units below the middle, 540 x 160 units.
  const float left = w / 2 - 270 * unit, top = h / 2 + 100 * unit - 80 * unit;
  ExpectRect(image["screenRect"], left, top, 540 * unit, 160 * unit, "button image");
  ExpectRect(Fields(dump, "Canvas/Panel/PlayButton", "RectTransform")["screenRect"], left, top, 540 * unit,
             160 * unit, "button rect");
  EXPECT_EQ(image["drawn"], true);

  const json background = Fields(dump, "Canvas/Panel", "Image");
  // A higher number lies in front, so the order must rise from panel to button to label, as
  // parents are drawn before their children.
  EXPECT_GT(image["drawOrder"].get<int>(), background["drawOrder"].get<int>());
  const json text = Fields(dump, "Canvas/Panel/PlayButton/Label", "Text");
  EXPECT_GT(text["drawOrder"].get<int>(), image["drawOrder"].get<int>());
  // The word takes less than its box, centred in it.
  const json& r = text["screenRect"];
  // The lower bound keeps an empty rect in the middle of the box from passing the checks below.
  EXPECT_GT(r[2].get<float>(), 10 * unit);
  EXPECT_LT(r[2].get<float>(), 540 * unit);
  // The tolerance is wider than PIXEL because the error of the left edge and half that of the
  // width add up.
  EXPECT_NEAR(r[0].get<float>() + r[2].get<float>() / 2, w / 2, 1);
  EXPECT_NEAR(r[1].get<float>() + r[3].get<float>() / 2, top + 80 * unit, 1);
}

// A world sprite of one unit square, one unit right of and above the camera, a slanted line and sparks that
// stay where they are born.
TEST_P(DumpGeometryOnScreensTest, WorldSpritesLinesAndSparksAreWhereTheCameraShowsThem) {
  AddSprite("Square", {1, 1, 0});
  auto* line = engine.CreateObject("Rope")->AddComponent<LineRenderer>();
  line->positions = {Vector3{-1, 2, 0}, Vector3{2, -2, 0}};
  line->width = 0.25f;
  GameObject* sparks = engine.CreateObject("Sparks");
  sparks->localPosition = {-1, -1, 0};
  auto* emitter = sparks->AddComponent<ParticleEmitter>();
  // The high rate is there so that the single frame already bears sparks. Without speed and
  // gravity they all lie on one spot, so their common rect is that of one particle.
  emitter->rate = 600;
  emitter->speed = 0;
  emitter->gravity = 0;
  emitter->particleSize = 0.5f;
  emitter->Play();
  const json dump = DumpAfterFrame();

  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  // On 540 x 960 a unit is 96 pixels, so the square has its left at 270 + 48 = 318 and its top at
  // 480 - 144 = 336.
  const float unit = h / 10;  // pixels per world unit
  ExpectRect(Fields(dump, "Square", "SpriteRenderer")["screenRect"], w / 2 + 0.5f * unit, h / 2 - 1.5f * unit,
             unit, unit, "sprite");

  const json rope = Fields(dump, "Rope", "LineRenderer");
  const float x1 = w / 2 - unit, y1 = h / 2 - 2 * unit, x2 = w / 2 + 2 * unit, y2 = h / 2 + 2 * unit;
  const json& ends = rope["screenLine"];
  // Two end points and the width, all in pixels: x1, y1, x2, y2, width. The ends keep the order of
  // the line's positions.
  ASSERT_EQ(ends.size(), 5u) << ends;
  EXPECT_NEAR(ends[0].get<float>(), x1, PIXEL);
  EXPECT_NEAR(ends[1].get<float>(), y1, PIXEL);
  EXPECT_NEAR(ends[2].get<float>(), x2, PIXEL);
  EXPECT_NEAR(ends[3].get<float>(), y2, PIXEL);
  EXPECT_NEAR(ends[4].get<float>(), 0.25f * unit, PIXEL);
  // The 3-4-5 slant: the band's corners stand out from the ends by 0.8 and 0.6 of half its width.
  const float half = 0.125f * unit;
  // The line runs 3 across and 4 down, so its normal is (0.8, 0.6). With 96 pixels to a unit, half
  // the width is 12 and the band reaches 9.6 pixels past the ends sideways and 7.2 up and down.
  ExpectRect(rope["screenRect"], x1 - 0.8f * half, y1 - 0.6f * half, x2 - x1 + 1.6f * half,
             y2 - y1 + 1.2f * half, "line band");

  const json spark = Fields(dump, "Sparks", "ParticleEmitter");
  EXPECT_EQ(spark["drawn"], true);
  ExpectRect(spark["screenRect"], w / 2 - 1.25f * unit, h / 2 + 0.75f * unit, 0.5f * unit, 0.5f * unit,
             "sparks");
}

// Both sizes have the canvas's own 9:16 shape, so one set of formulas fits both and just the scale
// differs.
INSTANTIATE_TEST_SUITE_P(Screens, DumpGeometryOnScreensTest,
                         testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(DumpGeometryTest, DrawnOnlyWhatPutsPixelsOnTheFrame) {
  // Faint but visible: transparency alone must not count as undrawn.
  AddSprite("Visible", {0, 0, 0}, {1, 1, 1, 0.3f});
  AddSprite("Invisible", {0, 0, 0}, {1, 1, 1, 0});
  AddSprite("FarRight", {100, 0, 0});
  Text* empty = engine.CreateObject("EmptyLabel")->AddComponent<Text>();
  empty->fontSize = 1;
  // Not zero, yet too faint to show: 0.001 * 255 is about 0.26, less than half a step of an 8-bit
  // colour channel.
  AddImage(canvas, "SeeThrough", {100, 100}, {1, 1, 1, 0.001f});
  GameObject* hidden = AddRect(canvas, "HiddenPanel", {500, 500});
  AddGroup(hidden, 0, false, false);
  // Made just like Shown below except for its parent, so the group on HiddenPanel accounts for the
  // different result.
  AddImage(hidden, "Picture", {100, 100});
  AddImage(canvas, "Shown", {100, 100});
  const json dump = DumpAfterFrame();

  struct Case {
    const char* path;
    const char* type;
    bool drawn;
  };
  for (const Case& c :
       {Case{"Visible", "SpriteRenderer", true}, Case{"Invisible", "SpriteRenderer", false},
        Case{"FarRight", "SpriteRenderer", false}, Case{"EmptyLabel", "Text", false},
        Case{"Canvas/SeeThrough", "Image", false}, Case{"Canvas/HiddenPanel/Picture", "Image", false},
        Case{"Canvas/Shown", "Image", true}}) {
    const json fields = Fields(dump, c.path, c.type);
    EXPECT_EQ(fields["drawn"], c.drawn) << c.path;
    // Things that are not drawn have no place in the order, so the field is left out and a reader
    // must test for it first.
    EXPECT_EQ(fields.contains("drawOrder"), c.drawn) << c.path;
  }
}

// Headless frames are not drawn unless captured; the dump still describes the frame that has just run.
TEST_F(DumpGeometryTest, AHeadlessDumpDescribesTheLatestFrame) {
  SpriteRenderer* sprite = AddSprite("Mover", {0, 0, 0});
  const std::string shot = testing::TempDir() + "dump_geometry_" + std::to_string(getpid()) + ".png";
  // The capture makes the first frame a drawn one, while the second is not. A dump that reused the
  // geometry of the last drawn frame would give the same left edge twice.
  engine.RequestScreenshot(shot);
  const json drawn = DumpAfterFrame();
  std::remove(shot.c_str());
  sprite->gameObject->localPosition = {1, 0, 0};
  const json later = DumpAfterFrame();

  const float unit = static_cast<float>(engine.ScreenHeight()) / 10;
  const float drawnLeft = Fields(drawn, "Mover", "SpriteRenderer")["screenRect"][0].get<float>();
  const float laterLeft = Fields(later, "Mover", "SpriteRenderer")["screenRect"][0].get<float>();
  // One world unit to the right is a tenth of the screen height in pixels.
  EXPECT_NEAR(laterLeft - drawnLeft, unit, PIXEL);
  EXPECT_EQ(later["frame"].get<int>(), drawn["frame"].get<int>() + 1);
}

}  // namespace
