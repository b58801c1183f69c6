// Checks what the headless renderer puts on screen for small world scenes: cameras, sprites, order, lines,
// text.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/raster_cache.h"
#include "platform/renderer.h"
#include "platform/sprite_cache.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "support/resource_folder.h"

namespace {

namespace fs = std::filesystem;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Channels run from 0 to 255 here, while the engine's Color runs from 0 to 1; ExpectColour
// converts between them.
struct Rgb {
  int r, g, b;
};

constexpr int WIDTH = 90;
constexpr int HEIGHT = 160;
// That makes 160 / 10 = 16 pixels per unit, so a sprite of 2 x 2 units covers 32 x 32 pixels, 16
// to each side of its centre.
constexpr float UNIT = HEIGHT / 10.0f;  // pixels per world unit with the camera's half height of 5
// With the camera looking at the world's origin, the origin lands on pixel (45, 80). World y grows
// upwards and pixel rows grow downwards, so one unit up is row 80 - 16 = 64.
constexpr int CX = WIDTH / 2;
constexpr int CY = HEIGHT / 2;
constexpr Color SKY{0, 0, 1, 1};
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};

// Three levels of slack absorb rounding in blending and rasterising: a wanted 0.5 is 127.5, which
// no whole channel value can equal.
void ExpectColour(const Rgb& got, Color want, const std::string& where) {
  EXPECT_NEAR(got.r, want.r * 255, 3) << where;
  EXPECT_NEAR(got.g, want.g * 255, 3) << where;
  EXPECT_NEAR(got.b, want.b * 255, 3) << where;
}

// Expects three bytes a pixel, the format Shoot() converts to. Rows are stepped by pitch because
// SDL may pad them beyond width * 3 bytes. Nothing checks the range, so x and y must lie inside
// the picture.
Rgb Pixel(const SurfacePtr& shot, int x, int y) {
  const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 3;
  return {p[0], p[1], p[2]};
}

// A resource folder of our own, so the pictures under test never change with the game's art.
class RenderWorldTest : public testing::Test {
 protected:
  RenderWorldTest() : engine(Engine::Options{true, 1, WIDTH, HEIGHT}) {}

  void SetUp() override {
    fs::create_directories(folder + "/sprites");
    // White, so that a sprite's tint comes out as exactly the tint: multiplying by white changes
    // nothing.
    Write(
        "sprites/square.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ffffff"/></svg>)");
    Write(
        "sprites/swatch.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#FF00FF"/></svg>)");
    // The swatch is drawn in the placeholder colour, though its hex digits are in the other case.
    // Set 0 turns it green and set 1 yellow.
    Write("sprites/palettes.json", R"({"placeholders": ["#ff00ff"], "sets": [["#00ff00"], ["#ffff00"]]})");
    // Captured log text outlives a test, so a line left by an earlier one could satisfy or upset
    // the log checks here.
    Log::ClearCaptured();
    engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr));
    camera = engine.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = SKY;
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }

  // Returns the component so that a test can change it, or its object, before the next frame draws
  // it. The defaults give a 32 pixel square around the screen's centre.
  SpriteRenderer* AddSprite(const std::string& picture, Color colour, Vector2 size = {2, 2},
                            Vector3 at = {}) {
    GameObject* object = engine.CreateObject(picture);
    object->localPosition = at;
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{picture};
    sprite->color = colour;
    sprite->size = size;
    return sprite;
  }

  // The request comes first because the frame that follows it writes the file. The picture is then
  // read back and converted to the layout Pixel() needs. The result is null if the file could not
  // be loaded, so callers assert on it before they look at a pixel. Each call overwrites the shot
  // before it.
  SurfacePtr Shoot() {
    const std::string path = folder + "/shot.png";
    engine.RequestScreenshot(path);
    engine.RunFrame();
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return loaded;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
  }

  Engine engine;
  Camera* camera = nullptr;
  // Must stay above `folder`, which is built from it: members are initialised in the order they
  // are declared. It also owns the folder's lifetime, so the path is good for the whole test.
  const ResourceFolder resources{"render"};
  const std::string folder = resources.Path();
};

TEST_F(RenderWorldTest, ScreenshotIsAScreenSizedPictureOfTheCameraView) {
  AddSprite("square", RED);
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, WIDTH);
  EXPECT_EQ(shot->h, HEIGHT);
  ExpectColour(Pixel(shot, CX, CY), RED, "centre");
  ExpectColour(Pixel(shot, 0, 0), SKY, "corner");
  // The request is used up by the frame that serves it; otherwise each later frame would write the
  // file again.
  EXPECT_TRUE(engine.PendingScreenshot().empty());
}

TEST_F(RenderWorldTest, ABackdropThatCoversTheViewGrowsToTheScreensEdgesKeepingItsShape) {
  // Split picture: red left half, green right half, so a stretched backdrop would move the seam off centre.
  Write("sprites/halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" )"
                              R"(height="10" fill="#ff0000"/><rect x="5" width="5" height="10" fill="#00ff00"/></svg>)");
  // The picture's centre is at pixel (53, 64) and it reaches 16 pixels to each side, so no corner
  // of the screen is covered yet.
  SpriteRenderer* backdrop = AddSprite("halves", {1, 1, 1, 1}, {2, 2}, {0.5f, 1, 0});  // off centre, too small
  SurfacePtr small = Shoot();
  ASSERT_TRUE(small);
  ExpectColour(Pixel(small, 0, 0), SKY, "a plain picture leaves the corner");
  backdrop->coverView = true;
  SurfacePtr covered = Shoot();
  ASSERT_TRUE(covered);
  // The view reaches 5 units down from the origin and the picture's centre is 1 unit up, so its
  // half side has to grow from 1 to at least 6 units. The bottom corners are the last to be
  // covered.
  for (auto [x, y] : {std::pair{0, 0}, {WIDTH - 1, 0}, {0, HEIGHT - 1}, {WIDTH - 1, HEIGHT - 1}}) {
    const Rgb corner = Pixel(covered, x, y);
    EXPECT_FALSE(std::abs(corner.b - 255) < 4 && corner.r < 4) << "sky shows at " << x << "," << y;
  }
  // Half a unit is 8 pixels, so the seam is at x 53. The samples are taken 2 pixels to each side,
  // clear of the blended pixels on the seam itself.
  const int seam = CX + static_cast<int>(0.5f * UNIT);  // the seam stays on the picture's centre
  ExpectColour(Pixel(covered, seam - 2, CY), RED, "left of the seam");
  ExpectColour(Pixel(covered, seam + 2, CY), GREEN, "right of the seam");
}

// A backdrop larger than the screen is held only as far as the screen shows it, and shows the same pixels as
// its whole raster: wherever its off-screen part lies, at fractional positions too.
TEST_F(RenderWorldTest, ABackdropLargerThanTheScreenHoldsOnlyItsPartOnScreenAndLooksTheSame) {
  Write("sprites/scenery.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#369"/>)"
        R"(<circle cx="4.3" cy="5.7" r="3.1" fill="#fc0"/><path d="M0 0L10 3L2 10Z" fill="#f00" )"
        R"(fill-opacity="0.6"/></svg>)");
  // Twelve units are 192 pixels a side, enough to cover the 90 x 160 screen from both positions
  // below. The two positions leave the larger off-screen part on different sides.
  SpriteRenderer* backdrop = AddSprite("scenery", {1, 1, 1, 1}, {12, 12});
  SpriteCache& pictures = engine.GetSubsystem<Renderer>()->Sprites();
  for (Vector3 at : {Vector3{0.31f, 0.17f, 0}, Vector3{-1.37f, -0.6f, 0}}) {
    SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
    backdrop->gameObject->localPosition = at;
    backdrop->coverView = true;  // it covers the view already, so it is drawn at its own size either way
    // Measured as a difference, because the cache may already hold rasters when a round starts.
    const size_t before = pictures.TextureBytes();
    SurfacePtr part = Shoot();
    ASSERT_TRUE(part);
    // One screenful is 90 * 160 * 4 = 57,600 bytes, while the whole 192 x 192 raster would take
    // 147,456.
    EXPECT_EQ(pictures.TextureBytes() - before, static_cast<size_t>(WIDTH * HEIGHT * 4));
    backdrop->coverView = false;
    SurfacePtr whole = Shoot();
    ASSERT_TRUE(whole);
    // Compared row by row, 270 bytes each, because the bytes that pad a row to its pitch are not
    // part of the picture and may differ.
    for (int y = 0; y < HEIGHT; ++y)
      ASSERT_EQ(std::memcmp(static_cast<Uint8*>(part->pixels) + y * part->pitch,
                            static_cast<Uint8*>(whole->pixels) + y * whole->pitch, WIDTH * 3),
                0)
          << "row " << y;
  }
}

TEST_F(RenderWorldTest, CameraPositionAndSizeDecideWhatIsSeen) {
  AddSprite("square", RED, {1, 1}, {3, 0, 0});
  camera->gameObject->localPosition = {3, 0, -10};
  // A half height of 2.5 gives 160 / 5 = 32 pixels per unit, so the square reaches 16 pixels from
  // the centre. The sample at 14 is inside only because of the zoom, as without it the square
  // would end at 8; the one at 18 is just outside.
  camera->orthographicSize = 2.5f;  // twice the zoom: the unit square is 32 pixels wide
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX + 14, CY - 14), RED, "inside the zoomed square");
  ExpectColour(Pixel(shot, CX + 18, CY), SKY, "outside it");
}

// An opaque picture drawn at its own shape is copied without blending, except where blending shows.
TEST_F(RenderWorldTest, TintAndAlphaBlendWithWhatIsBehind) {
  // Half of red plus half of the blue behind it gives about (127, 0, 127). Were the opaque picture
  // copied without blending, the centre would be full red.
  AddSprite("square", {1, 0, 0, 0.5f});
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX, CY), {0.5f, 0, 0.5f, 1}, "half red over blue");
}

TEST_F(RenderWorldTest, TurnedOpaquePictureLeavesItsCornersSeeThrough) {
  AddSprite("square", RED, {2, 2})->gameObject->localRotation = 45;
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX, CY), RED, "centre");
  // Turned by 45 degrees, the square still reaches only 16 pixels along the screen's diagonal, and
  // this sample is about 19.8 pixels out. Straight up its corner now reaches about 22.6 pixels, so
  // the next sample, at 20, is inside.
  ExpectColour(Pixel(shot, CX + 14, CY - 14), SKY, "where the unturned square's corner was");
  ExpectColour(Pixel(shot, CX, CY - 20), RED, "the turned square's corner");
}

// One way of placing a bar, with a pixel that only the right placement covers and one that a wrong
// placement would cover.
struct PlacementCase {
  const char* what;
  Vector2 pivot;
  Vector3 scale;
  float rotation;
  Vector2 inside;   // offsets from the screen centre in pixels (y down) that the sprite covers
  Vector2 outside;  // and one it must leave alone
};

// gtest finds this by argument type and uses it to name the case in its output; without it a
// failure would show the struct's raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.what; }

class SpritePlacementTest : public RenderWorldTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacementTest, PivotScaleAndRotationPlaceThePicture) {
  const PlacementCase& c = GetParam();
  // Long and thin, so a quarter turn is visible. With the left-middle pivot the bar runs 32 pixels
  // to the right; turned by 90 it runs upwards instead, which covers (0, -20) and leaves (0, 20)
  // free. Scaled by 1.5 it is 48 pixels long and covers x 40, which the plain bar does not reach.
  SpriteRenderer* sprite = AddSprite("square", RED, {2, 0.5f});
  sprite->pivot = c.pivot;
  sprite->gameObject->localScale = c.scale;
  sprite->gameObject->localRotation = c.rotation;
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX + static_cast<int>(c.inside.x), CY + static_cast<int>(c.inside.y)), RED,
               c.what);
  ExpectColour(Pixel(shot, CX + static_cast<int>(c.outside.x), CY + static_cast<int>(c.outside.y)), SKY,
               c.what);
}

// The bar is 2 x 0.5 units (32 x 8 pixels); its left-middle pivot sits on the object.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacementTest,
    testing::Values(PlacementCase{"pivot left", {0, 0.5f}, {1, 1, 1}, 0, {20, 0}, {-20, 0}},
                    PlacementCase{"pivot bottom", {0.5f, 0}, {1, 1, 1}, 0, {0, -3}, {0, 3}},
                    PlacementCase{"mirrored", {0, 0.5f}, {-1, 1, 1}, 0, {-20, 0}, {20, 0}},
                    PlacementCase{"turned counter-clockwise", {0, 0.5f}, {1, 1, 1}, 90, {0, -20}, {0, 20}},
                    PlacementCase{"turned clockwise", {0, 0.5f}, {1, 1, 1}, -90, {0, 20}, {0, -20}},
                    PlacementCase{"scaled", {0, 0.5f}, {1.5f, 1, 1}, 0, {40, 0}, {-5, 0}}));

// Two overlapping sprites; `first` is the one created first, which matters when layer and order
// are equal.
struct OrderCase {
  const char* firstLayer;
  int firstOrder;
  const char* secondLayer;
  int secondOrder;
  bool firstOnTop;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
  *out << c.firstLayer << " " << c.firstOrder << " vs " << c.secondLayer << " " << c.secondOrder;
}

class SortingTest : public RenderWorldTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(SortingTest, LayerThenOrderThenCreationDecideWhatIsOnTop) {
  const OrderCase& c = GetParam();
  // Both squares cover the same pixels, so the centre shows just the upper one: red for the first,
  // green for the second.
  SpriteRenderer* first = AddSprite("square", RED);
  SpriteRenderer* second = AddSprite("square", GREEN);
  first->sortingLayer = c.firstLayer;
  first->sortingOrder = c.firstOrder;
  second->sortingLayer = c.secondLayer;
  second->sortingOrder = c.secondOrder;
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX, CY), c.firstOnTop ? RED : GREEN, testing::PrintToString(c));
}

// From bottom to top, these cases give the layers Background, Default, Robot, Foreground, Alpha,
// Zeta. The orders are set against the layers on purpose: Background at 9 still lies under Default
// at -9. In the first case layer and order are equal, and the sprite created later wins.
INSTANTIATE_TEST_SUITE_P(Cases, SortingTest,
                         testing::Values(OrderCase{"Default", 0, "Default", 0, false},
                                         OrderCase{"Default", 1, "Default", 0, true},
                                         OrderCase{"Robot", 0, "Default", 9, true},
                                         OrderCase{"Background", 9, "Default", -9, false},
                                         OrderCase{"Foreground", -5, "Robot", 50, true},
                                         OrderCase{"Zeta", 0, "Alpha", 3, true},
                                         OrderCase{"Alpha", -9, "Foreground", 9, true}));

// Switches off one component and one whole object, as either alone must be enough to keep a sprite
// off the screen. A mistake shows its colour: red for the component, green for the object.
TEST_F(RenderWorldTest, DisabledOrInactiveSpritesAreNotDrawn) {
  AddSprite("square", RED)->enabled = false;
  AddSprite("square", GREEN)->gameObject->SetActive(false);
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX, CY), SKY, "centre");
}

TEST_F(RenderWorldTest, ColourSetsReplaceThePlaceholderColours) {
  // The number after # picks the colour set. World x -1 is pixel 45 - 16 = 29, where set 1 gives
  // yellow. Without a number the placeholder colour stays as drawn.
  AddSprite("swatch#1", {1, 1, 1, 1}, {1, 1}, {-1, 0, 0});
  AddSprite("swatch#0", {1, 1, 1, 1}, {1, 1}, {1, 0, 0});
  AddSprite("swatch", {1, 1, 1, 1}, {1, 1}, {0, 2, 0});
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX - static_cast<int>(UNIT), CY), {1, 1, 0, 1}, "set 1");
  ExpectColour(Pixel(shot, CX + static_cast<int>(UNIT), CY), GREEN, "set 0");
  ExpectColour(Pixel(shot, CX, CY - static_cast<int>(2 * UNIT)), {1, 0, 1, 1}, "as drawn");
}

TEST_F(RenderWorldTest, MissingPictureDrawsThePlaceholderAndWarnsOnce) {
  AddSprite("no_such_picture", {1, 1, 1, 1}, {4, 4});
  AddSprite("no_such_picture#2", {1, 1, 1, 1}, {1, 1}, {0, 3, 0});  // same file, other colours
  // An extra frame before the shot gives a warning that repeats every frame the chance to show up
  // twice.
  engine.RunFrame();
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  const Rgb centre = Pixel(shot, CX, CY);
  // The placeholder has two colours and the centre may fall on either, so both are accepted.
  // Neither could be mistaken for the blue sky.
  const bool magenta = centre.r > 200 && centre.g < 40 && centre.b > 200;
  const bool black = centre.r < 40 && centre.g < 40 && centre.b < 40;
  EXPECT_TRUE(magenta || black) << centre.r << "," << centre.g << "," << centre.b;
  const std::string& log = Log::Captured();
  const std::string file = "sprites/no_such_picture.svg";
  ASSERT_NE(log.find(file), std::string::npos) << log;
  // The first and the last mention are the same one, so the file was named exactly once, over two
  // frames and two sprites.
  EXPECT_EQ(log.find(file), log.rfind(file)) << log;
}

TEST_F(RenderWorldTest, BrokenPictureFileIsAPlaceholderNotACrash) {
  Write("sprites/broken.svg", "<svg this is not <<< svg");
  Write("sprites/broken_png.png", "not a png at all");
  AddSprite("broken", {1, 1, 1, 1}, {2, 2}, {-1, 0, 0});
  AddSprite("broken_png.png", {1, 1, 1, 1}, {2, 2}, {1, 0, 0});
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  for (int x : {CX - static_cast<int>(UNIT), CX + static_cast<int>(UNIT)}) {
    const Rgb p = Pixel(shot, x, CY);
    // Only asks that something other than sky is drawn, one unit to each side of the centre where
    // the two sprites sit.
    EXPECT_FALSE(p.b > 200 && p.r < 40) << "sky shows through at x " << x;
  }
  EXPECT_NE(Log::Captured().find("broken_png.png"), std::string::npos);
}

// Roots that claim far more pixels than a picture may have, however the claim is written.
struct HugePictureCase {
  const char* name;
  // Pasted as it stands into the root tag, so it may hold line breaks and either kind of quote.
  const char* root;
  const char* problem;  // what the log line says
};

// The same claim in different spellings. Single quotes, line breaks and spaces around the equals
// sign are all valid XML. At 96 pixels to the inch, 6139 mm is about 23,200 pixels. With no width
// or height the view box gives the size, and with neither there is no size to check, which is
// refused as well.
const HugePictureCase HUGE_PICTURES[] = {
    {"pixels", R"(width="23200" height="23200")", "states a size of 23200 x 23200 px, more than 4096 px a side"},
    {"quotes_and_lines", "\nwidth='23200'\n\theight = '23200'", "23200 x 23200 px"},
    {"millimetres", R"(width="6139mm" height="10mm")", "more than 4096 px a side"},
    {"view_box", R"(viewBox="0 0 50000 10")", "50000 x 10 px"},
    {"no_size", "", "not stated in pixels"},
};

TEST_F(RenderWorldTest, AHugePictureIsRefusedWithALogLineAndDrawnAsThePlaceholder) {
  for (const HugePictureCase& c : HUGE_PICTURES) {
    // A fresh scene for each round, so that the placeholder of the round before cannot lie under
    // the centre and pass for this one's. The new scene's camera object has no Camera yet, so one
    // is added.
    engine.LoadSceneFromText("Empty", R"({"objects": [{"name": "Main Camera"}]})", "empty.json");
    camera = engine.Find("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = SKY;
    Write(std::string("sprites/") + c.name + ".svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") +
                                                      c.root + R"(><rect width="1e6" height="1e6" fill="#fff"/></svg>)");
    AddSprite(c.name, {1, 1, 1, 1}, {4, 4});
    SurfacePtr shot = Shoot();
    ASSERT_TRUE(shot);
    const Rgb centre = Pixel(shot, CX, CY);
    const bool magenta = centre.r > 200 && centre.g < 40 && centre.b > 200;
    const bool black = centre.r < 40 && centre.g < 40 && centre.b < 40;
    EXPECT_TRUE(magenta || black) << c.name << ": " << centre.r << "," << centre.g << "," << centre.b;
    // Reads the log from the first mention of this round's file, so a line about an earlier
    // picture cannot match. If the file is not mentioned at all, find gives npos and substr
    // throws, which fails the test as well.
    const std::string line = Log::Captured().substr(Log::Captured().find(std::string("sprites/") + c.name));
    EXPECT_NE(line.find(c.problem), std::string::npos) << Log::Captured();
  }
}

// A picture drawn larger than a raster may be, and one whose nested <svg> tells the rasteriser another size
// than its root states: their rasters still keep within the largest side.
TEST_F(RenderWorldTest, NoRasterIsLargerThanAPictureMayBe) {
  Write("sprites/nested.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                              R"(<svg width="10" height="1000000"/><rect width="10" height="10" fill="#fff"/></svg>)");
  for (const char* picture : {"square", "nested"}) {
    // The two ways a cache picks its sizes: 0 keeps to the bucketed sizes and 1 makes the exact
    // size at first sight. The limit has to hold in both.
    for (int exactAfter : {0, 1}) {
      SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), exactAfter);
      // 5000 is more than the 4096 pixels a side that the log line for huge pictures names.
      SDL_Texture* texture = cache.Get(Sprite{picture}, 5000, 5000);
      int w = 0, h = 0;
      ASSERT_EQ(SDL_QueryTexture(texture, nullptr, nullptr, &w, &h), 0);
      EXPECT_LE(w, SpriteCache::MAX_RASTER_SIDE) << picture << ", exactAfter " << exactAfter;
      EXPECT_LE(h, SpriteCache::MAX_RASTER_SIDE) << picture << ", exactAfter " << exactAfter;
      // Wrapped in a std::string so that the text is compared; two const char pointers would
      // compare as addresses.
      if (picture == std::string("square")) {
        EXPECT_GT(w, 1000) << "the picture is drawn, not the placeholder";
      }
    }
  }
}

TEST_F(RenderWorldTest, PngPicturesLoadToo) {
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(green, (folder + "/sprites/tile.png").c_str()), 0);
  SDL_FreeSurface(green);
  // The name has no extension and there is no tile.svg, so the lookup has to arrive at the PNG by
  // itself.
  AddSprite("tile", {1, 1, 1, 1});
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX, CY), GREEN, "centre");
}

TEST_F(RenderWorldTest, SizeThatHoldsStillGetsAnExactRasterAndAChangingOneReusesBuckets) {
  SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), SpriteCache::STABLE_SIGHTINGS);  // a window's
  const Sprite square{"square"};
  SDL_Texture* texture = nullptr;
  // Asks often enough for the size to count as held still, so the texture from the last call
  // should be the exact one.
  for (int i = 0; i < SpriteCache::STABLE_SIGHTINGS; ++i) texture = cache.Get(square, 37, 37);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 37);
  EXPECT_EQ(cache.Get(square, 37, 37), texture);
  const size_t before = cache.CachedTextures();
  // A hundred sizes, from 40 to 139. Six steps from 10 lead to 38 in the next test, so a step is
  // about a quarter, and this range spans around six buckets; the limit of 8 leaves some room.
  for (int size = 40; size < 140; ++size) {  // a picture that grows every frame
    SDL_QueryTexture(cache.Get(square, static_cast<float>(size), static_cast<float>(size)), nullptr, nullptr,
                     &w, &h);
    EXPECT_GE(w, size) << "a stretched raster is never smaller than drawn";
  }
  EXPECT_LE(cache.CachedTextures() - before, 8u) << "bucketed, not one raster per size";
  // This is the size the SVG itself states, whatever sizes it has been rasterised at.
  EXPECT_EQ(cache.PictureSize(square).x, 10);
}

TEST_F(RenderWorldTest, ABucketRasterOfTheVerySizeServesAsTheExactOne) {
  SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), SpriteCache::STABLE_SIGHTINGS);
  const Sprite square{"square"};
  const float side = std::round(10 * std::pow(SpriteCache::BUCKET_STEP, 6.0f));  // a bucket's own size: 38
  SDL_Texture* first = cache.Get(square, side, side);
  // Asks well past the point where an exact raster falls due. The same pointer each time shows
  // that the bucket's texture was kept and not replaced by a twin.
  for (int i = 0; i < 2 * SpriteCache::STABLE_SIGHTINGS; ++i) EXPECT_EQ(cache.Get(square, side, side), first);
  EXPECT_EQ(cache.CachedTextures(), 1u) << "not rasterised a second time at the same size";
}

// Returned as floats so that the result compares directly with the Vector2 sizes in the cases
// below.
Vector2 TextureSize(SDL_Texture* texture) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// A window being resized moves the backdrop's part at every step: only a part that held still is made.
TEST_F(RenderWorldTest, AWindowMakesANewPartOfAPictureItHoldsOnlyOnceThatPartHeldStill) {
  SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), SpriteCache::STABLE_SIGHTINGS);
  const Sprite square{"square"};
  // The same size, two pixels further right: a part is known by its place as well as by its size.
  const SDL_Rect first{2, 3, 20, 10}, moved{4, 3, 20, 10};
  cache.StartFrame();
  EXPECT_EQ(TextureSize(cache.GetPart(square, 40, 40, first)).x, 20) << "first sight: made at once";
  for (int frame = 1; frame < SpriteCache::STABLE_SIGHTINGS; ++frame) {
    cache.StartFrame();
    // Null means there is nothing to draw for this part yet, so a caller has to be ready for it.
    // The part is made at the last of the STABLE_SIGHTINGS sightings, which follows the loop.
    EXPECT_EQ(cache.GetPart(square, 40, 40, moved), nullptr) << "sighting " << frame;
  }
  cache.StartFrame();
  EXPECT_EQ(TextureSize(cache.GetPart(square, 40, 40, moved)).x, 20);
}

// The pixels a texture shows when copied 1:1 onto a cleared screen, from `from` of the texture.
std::vector<Uint8> Copied(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Rect& from) {
  // The same size as `from`, so no scaling blurs the comparison. The renderer's output must be at
  // least this large, or pixels would be cut off.
  const SDL_Rect onto{0, 0, from.w, from.h};
  // Cleared to opaque black first, so that see-through pixels blend with a known colour and not
  // with what the last copy left.
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  SDL_RenderCopy(sdl, texture, &from, &onto);
  std::vector<Uint8> pixels(static_cast<size_t>(from.w * from.h * 4));
  SDL_RenderReadPixels(sdl, &onto, SDL_PIXELFORMAT_ARGB8888, pixels.data(), from.w * 4);
  return pixels;
}

// The browser's cache (bucketed rasters) rasterises only the part of a backdrop the screen shows, from the
// picture cut down to it: it holds the part alone and shows what that part of the whole exact raster shows,
// whatever the picture's own view box.
TEST_F(RenderWorldTest, ABucketedCacheRasterisesOnlyTheShownPartAndItLooksLikeThatPartOfTheWhole) {
  // The shapes sit between 5 and 15, the very square the boxed picture's view box shows. Drawn at
  // 40 pixels, that picture has 4 pixels to a unit and the unboxed one 2, so mixing up the box's
  // offset or its scale gives a different part.
  const std::string shapes = R"(<rect x="-50" y="-50" width="200" height="200" fill="#369"/>)"
                             R"(<circle cx="9.3" cy="10.7" r="3.1" fill="#fc0"/><path d="M5 5L15 8L7 15Z" fill="#f00"/>)";
  Write("sprites/boxed.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="5 5 10 10">)" + shapes + "</svg>");
  Write("sprites/unboxed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)" + shapes + "</svg>");
  SDL_Renderer* sdl = engine.GetSubsystem<Renderer>()->Sdl();
  for (const char* name : {"boxed", "unboxed"}) {
    // The second rectangle ends at 25 + 15 = 40 and 31 + 9 = 40, exactly on the picture's right
    // and bottom edges.
    for (const SDL_Rect shown : {SDL_Rect{7, 5, 20, 10}, SDL_Rect{25, 31, 15, 9}}) {
      SCOPED_TRACE(testing::Message() << name << " at " << shown.x << "," << shown.y);
      SpriteCache parts(sdl, 0);
      parts.RasteriseOnlyShownParts();
      SpriteCache exact(sdl, 1);
      SDL_Texture* part = parts.GetPart(Sprite{name}, 40, 40, shown);
      ASSERT_NE(part, nullptr);
      // For the first rectangle that is 20 * 10 * 4 = 800 bytes, where the whole raster would take
      // 40 * 40 * 4 = 6400.
      EXPECT_EQ(parts.TextureBytes(), static_cast<size_t>(shown.w * shown.h * 4)) << "the part alone is held";
      const std::vector<Uint8> got = Copied(sdl, part, {0, 0, shown.w, shown.h});
      const std::vector<Uint8> want = Copied(sdl, exact.Get(Sprite{name}, 40, 40), shown);
      int worst = 0;
      for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
      EXPECT_LE(worst, 8) << "largest difference of a channel";
    }
  }
}

// The two textures show the same part of a picture, but for a curve's smoothed edge: each band flattens it afresh.
void ExpectLooksAlike(SDL_Renderer* sdl, SDL_Texture* banded, SDL_Texture* whole, const SDL_Rect& shown) {
  int worst = 0, differing = 0;
  // Copied() draws on the screen, which is only 90 x 160, so a larger part is compared in tiles of
  // that size. A part of 630 x 1120 takes 7 x 7 of them.
  for (int y = 0; y < shown.h; y += HEIGHT)
    for (int x = 0; x < shown.w; x += WIDTH) {
      // The last tile of a row or column is cut to what is left, so nothing beyond the part is
      // read.
      const SDL_Rect tile{x, y, std::min(WIDTH, shown.w - x), std::min(HEIGHT, shown.h - y)};
      const std::vector<Uint8> got = Copied(sdl, banded, tile);
      const std::vector<Uint8> want = Copied(sdl, whole, tile);
      for (size_t i = 0; i < got.size(); ++i) {
        worst = std::max(worst, std::abs(got[i] - want[i]));
        if (got[i] != want[i]) ++differing;
      }
    }
  EXPECT_LE(worst, 8) << "largest difference of a channel";
  // One channel in 500 may differ: for 630 x 1120 that is 5644 of about 2.8 million. A misplaced
  // band would go far beyond it, even if each single difference were small.
  EXPECT_LT(differing, shown.w * shown.h * 4 / 500) << "channels that differ at all";
}

// A frame short of time for pictures leaves a large part to the turns between frames, which make it in bands,
// keeps its own time for other pictures, shows none of the part until it is whole, and then shows what the part
// made at once shows.
TEST_F(RenderWorldTest, APartMadeInBandsOverSeveralFramesLooksLikeThePartMadeAtOnce) {
  Write(
      "sprites/sky.svg",
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160" viewBox="0 0 90 160">)svg"
      R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#74c0f0"/>)svg"
      R"svg(<stop offset="1" stop-color="#e9f7ff"/></linearGradient></defs><rect width="90" height="160" fill="url(#g)"/>)svg"
      R"svg(<circle cx="61.3" cy="40.7" r="17.1" fill="#fff" fill-opacity="0.4"/>)svg"
      R"svg(<path d="M3 90C20 70 40 110 88 95L80 130Q40 150 5 120Z" fill="#3a7"/></svg>)svg");
  SDL_Renderer* sdl = engine.GetSubsystem<Renderer>()->Sdl();
  const SDL_Rect shown{100, 150, 630, 1120};  // of the picture drawn at 900 x 1600
  // Has no time limit, so it makes the part in one go and serves as the reference.
  SpriteCache atOnce(sdl, 0);
  atOnce.RasteriseOnlyShownParts();
  SDL_Texture* whole = atOnce.GetPart(Sprite{"sky"}, 900, 1600, shown);
  ASSERT_NE(whole, nullptr);
  SpriteCache inBands(sdl, 0);
  inBands.RasteriseOnlyShownParts();
  inBands.LimitRasterTimePerFrame(1);  // a band a turn, the frames having time to spare
  SDL_Texture* banded = nullptr;
  int frames = 0;
  // The bound turns a part that never gets finished into a failed check after the loop instead of
  // a test that hangs.
  for (; !banded && frames < 1000; ++frames) {
    inBands.StartFrame();
    banded = inBands.GetPart(Sprite{"sky"}, 900, 1600, shown);
    if (banded) continue;
    EXPECT_TRUE(inBands.BandsUnderWay());
    // A new size each frame, so that Get has real work to do and cannot simply hand back a raster
    // it holds.
    const float side = 10.0f + static_cast<float>(frames);
    EXPECT_NE(inBands.Get(Sprite{"square"}, side, side), nullptr) << "the frame keeps its time for other pictures";
    // This deadline has passed almost before the call starts. Each turn must still get something
    // done, or the part would never be finished.
    inBands.AdvanceBands(Deadline::In(1e-9));
  }
  ASSERT_NE(banded, nullptr);
  EXPECT_FALSE(inBands.BandsUnderWay());
  EXPECT_GT(frames, 10) << "made over several frames";
  // `frames` also counts the frame that got the finished part, hence the minus one.
  EXPECT_GE(inBands.Postponed(), static_cast<uint64_t>(frames - 1)) << "each frame before the last asks for another";
  ExpectLooksAlike(sdl, banded, whole, shown);
}

// A tall picture's rounded height can stray from its rounded width's by more than a pixel (the 9 x 16 backdrop
// drawn at full HD is 1382.4 x 2457.6); only a size of another shape is left to the stretched buckets.
TEST_F(RenderWorldTest, APictureHeldStillGetsItsExactRasterWhateverTheRoundingOfItsSides) {
  Write("sprites/tall.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="16"><rect width="9" height="16" fill="#fff"/></svg>)");
  struct Case {
    float w, h;
    bool exact;
    Vector2 raster;  // the exact one
  };
  // For 14.4 x 25.6 the sides round to 14 and 26, while a width of 14 would call for a height of
  // 24.9: more than a pixel apart, yet the shape is the picture's own. 14 x 28 is a true 1:2 shape
  // and must not get an exact raster.
  const Case cases[] = {
      {14.4f, 25.6f, true, {14, 26}},        {5.4f, 9.6f, true, {5, 10}},
      {1382.4f, 2457.6f, true, {1382, 2458}}, {14, 28, false, {14, 28}},
  };
  for (const Case& c : cases) {
    SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), SpriteCache::STABLE_SIGHTINGS);
    cache.Get(Sprite{"square"}, 1, 1);
    SDL_Texture* texture = nullptr;
    for (int i = 0; i < SpriteCache::STABLE_SIGHTINGS; ++i) texture = cache.Get(Sprite{"tall"}, c.w, c.h);
    const Vector2 size = TextureSize(texture);
    EXPECT_EQ(size.x == c.raster.x && size.y == c.raster.y, c.exact)
        << c.w << " x " << c.h << " drawn from " << size.x << " x " << size.y;
  }
}

// A picture's first raster is made at the size it is drawn; a new size of a picture already held is stretched
// from a bucket until it held still, and the bucket goes once the exact raster is there.
TEST_F(RenderWorldTest, OnlyANewSizeOfAPictureHeldIsStretchedAndItsStandInGoesOnceTheExactOneIsMade) {
  SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), SpriteCache::STABLE_SIGHTINGS);
  const Sprite square{"square"};
  cache.StartFrame();
  EXPECT_EQ(TextureSize(cache.Get(square, 37, 37)).x, 37) << "first sight";
  EXPECT_EQ(cache.StandIns(), 0u);
  for (int frame = 0; frame < SpriteCache::STABLE_SIGHTINGS; ++frame) {
    cache.StartFrame();
    // The first size is still asked for in every frame, so its raster stays in use while the
    // second size settles.
    cache.Get(square, 37, 37);
    const float side = TextureSize(cache.Get(square, 51, 51)).x;
    // The width is 51 only in the last round; in the rounds before, a bucket of another size
    // stands in for it.
    EXPECT_EQ(side == 51, frame + 1 == SpriteCache::STABLE_SIGHTINGS) << "frame " << frame << ": " << side;
  }
  EXPECT_EQ(cache.StandIns(), static_cast<uint64_t>(SpriteCache::STABLE_SIGHTINGS - 1));
  EXPECT_EQ(cache.CachedTextures(), 2u) << "the two exact rasters, no stand-in";
  EXPECT_EQ(cache.TextureBytes(), 4u * (37 * 37 + 51 * 51));
}

// A picture drawn a little larger each frame leaves a trail of rasters; past the budget the ones no frame
// has asked for lately go, while everything the frame being drawn asked for stays, however large.
TEST_F(RenderWorldTest, RastersOfEarlierFramesGoPastTheBudgetButNoneOfThisFrame) {
  SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), 0);
  const Sprite square{"square"};
  for (int frame = 0; frame < 12; ++frame) {
    cache.StartFrame();
    // Half a bucket step per frame, so the twelve frames pass through several buckets and each
    // raster is soon out of use.
    const float side = 400.0f * std::pow(SpriteCache::BUCKET_STEP, static_cast<float>(frame) / 2);
    cache.Get(square, side, side);
  }
  // The slack is one raster of 2000 x 2000, since the current frame's raster is kept even if it
  // goes over the budget.
  EXPECT_LE(cache.TextureBytes(), SpriteCache::TEXTURE_BUDGET_BYTES + 4u * 2000 * 2000);
  EXPECT_LT(cache.CachedTextures(), 6u) << "the trail was kept";

  cache.StartFrame();
  // No StartFrame from here on, so all six textures belong to one frame and must outlive the
  // budget.
  std::vector<SDL_Texture*> drawn;
  for (int bucket = 0; bucket < 6; ++bucket)
    drawn.push_back(cache.Get(square, 900.0f * std::pow(SpriteCache::BUCKET_STEP, bucket), 900));
  // Makes sure the budget really is exceeded; otherwise the check that follows would prove
  // nothing.
  EXPECT_GT(cache.TextureBytes(), SpriteCache::TEXTURE_BUDGET_BYTES);
  for (int bucket = 0; bucket < 6; ++bucket)
    EXPECT_EQ(cache.Get(square, 900.0f * std::pow(SpriteCache::BUCKET_STEP, bucket), 900), drawn[bucket])
        << "a texture of this frame was dropped";
}

// Frames of pictures asked for by name and size, as the window's frames ask for them: held still, growing, twice in
// one frame, recoloured, missing.
std::vector<SpriteCache::Request> FrameRequests(int frame) {
  // Grows by 7 a frame from 30, so in frame 1 it is 37 and meets the square that holds still at
  // that size.
  const float grow = 30.0f + 7.0f * static_cast<float>(frame);
  return {{"square", 37, 37}, {"bar", 80, 20},   {"square", grow, grow}, {"swatch#1", 24, 24},
          {"bar", 80, 20},    {"missing", 5, 5}, {"square", 37, 37}};
}

TEST_F(RenderWorldTest, PrefetchedRastersAreTheOnesGetWouldMakeFrameAfterFrame) {
  Write("sprites/bar.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="40" height="10" fill="#ffffff"/></svg>)");
  SDL_Renderer* sdl = engine.GetSubsystem<Renderer>()->Sdl();
  for (int exactAfter : {0, 1, SpriteCache::STABLE_SIGHTINGS}) {
    // Twins with the same settings: one only ever answers Get, the other is also told in advance
    // what will be asked for.
    SpriteCache alone(sdl, exactAfter), prefetched(sdl, exactAfter);
    for (int frame = 0; frame < 5; ++frame) {
      const auto requests = FrameRequests(frame);
      prefetched.Prefetch(requests);
      // Taken between Prefetch and the Get calls, to tell the rasters made ahead from those Get
      // still had to make.
      const size_t madeAhead = prefetched.CachedTextures();
      for (const auto& request : requests) {
        const Sprite sprite{request.name};
        int aw = 0, ah = 0, pw = 0, ph = 0;
        SDL_QueryTexture(alone.Get(sprite, request.widthPx, request.heightPx), nullptr, nullptr, &aw, &ah);
        SDL_QueryTexture(prefetched.Get(sprite, request.widthPx, request.heightPx), nullptr, nullptr, &pw, &ph);
        EXPECT_EQ(pw, aw) << request.name << " in frame " << frame << ", exact after " << exactAfter;
        EXPECT_EQ(ph, ah) << request.name << " in frame " << frame << ", exact after " << exactAfter;
      }
      EXPECT_LE(prefetched.CachedTextures(), madeAhead + 1)
          << "frame " << frame << ": a lone new raster is Get's, more are made ahead";
      // Equal counts after every frame show that no prefetched raster went unused or was made
      // twice.
      EXPECT_EQ(prefetched.CachedTextures(), alone.CachedTextures()) << "and nothing more was made";
    }
  }
}

TEST_F(RenderWorldTest, LineIsAQuadBetweenItsPointsAndNothingWhenEmpty) {
  auto* line = engine.CreateObject("Rope")->AddComponent<LineRenderer>();
  line->positions = {Vector3{-1, -1, 0}, Vector3{1, 1, 0}};
  line->width = 0.3f;
  line->color = RED;
  auto* empty = engine.CreateObject("Slack")->AddComponent<LineRenderer>();
  // Both ends are the same point, so the line has no direction to build a quad from. At a width of
  // 1 it would show as a green patch around row 80 + 48 = 128 if it were drawn.
  empty->positions = {Vector3{0, -3, 0}, Vector3{0, -3, 0}};
  empty->width = 1;
  empty->color = GREEN;
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  // 14 pixels, just short of the line's end at 16. Twice that is past the end, and the mirrored
  // point tells a rising line from a falling one.
  const int reach = static_cast<int>(UNIT * 0.9f);
  ExpectColour(Pixel(shot, CX, CY), RED, "middle");
  ExpectColour(Pixel(shot, CX + reach, CY - reach), RED, "near the upper end");
  ExpectColour(Pixel(shot, CX + reach, CY + reach), SKY, "across");
  ExpectColour(Pixel(shot, CX + 2 * reach, CY - 2 * reach), SKY, "past the end");
  ExpectColour(Pixel(shot, CX, CY + static_cast<int>(3 * UNIT)), SKY, "zero-length line");
}

TEST_F(RenderWorldTest, ParticlesAreDrawnWhereTheyAre) {
  auto* emitter = engine.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
  // Without speed and gravity the particles stay on the emitter, and their lifetime lasts well
  // beyond the few frames run here.
  emitter->speed = 0;
  emitter->gravity = 0;
  emitter->particleSize = 1;
  emitter->lifetime = 10;
  emitter->color = RED;
  emitter->Play();
  for (int i = 0; i < 5; ++i) engine.RunFrame();
  ASSERT_FALSE(emitter->Particles().empty());
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, CX, CY), RED, "on the emitter");
  // A particle one unit wide reaches 8 pixels from its centre, so 16 pixels up is clear of it.
  ExpectColour(Pixel(shot, CX, CY - static_cast<int>(UNIT)), SKY, "away from it");
}

TEST_F(RenderWorldTest, SecondaryCameraDrawsIntoItsViewport) {
  AddSprite("square", RED, {20, 20});
  auto* inset = engine.CreateObject("Inset Camera")->AddComponent<Camera>();
  inset->isMain = false;
  // The viewport is given in fractions measured from the bottom left, while picture rows count
  // from the top. The inset therefore fills columns 0 to 44 and rows 80 to 159, and the sample at
  // (22, 120) lies in its middle.
  inset->viewport = {0, 0, 0.5f, 0.5f};  // bottom left quarter
  inset->backgroundColor = GREEN;
  inset->gameObject->localPosition = {100, 0, 0};  // looks at empty space
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  ExpectColour(Pixel(shot, WIDTH / 4, HEIGHT * 3 / 4), GREEN, "inside the inset");
  ExpectColour(Pixel(shot, WIDTH * 3 / 4, HEIGHT / 4), RED, "outside the inset");
}

// The main camera is the oldest one marked main that is switched on and on a shown object.
TEST_F(RenderWorldTest, TheMainCameraIsTheOldestMainOneSwitchedOnAndShown) {
  // Created before the spare camera, so that age alone would pick this one once the first camera
  // is off.
  auto* inset = engine.CreateObject("Inset Camera")->AddComponent<Camera>();
  inset->isMain = false;
  auto* spare = engine.CreateObject("Spare Camera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  camera->enabled = false;
  EXPECT_EQ(Camera::Main(), spare) << "past a switched-off main camera and one that is not main";
  // Hiding the object rules its camera out just as switching the component off does. No candidate
  // is left then, and callers get null.
  spare->gameObject->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  camera->enabled = true;
  // Age decides, not the time of switching on, so the first camera takes its place back.
  EXPECT_EQ(Camera::Main(), camera);
}

// Dark pixels in the middle of the screen: a label drawn there in black shows up as some.
int DarkPixelsNearCentre(const SurfacePtr& shot) {
  int dark = 0;
  for (int y = CY - 20; y < CY + 20; ++y)
    for (int x = CX - 30; x < CX + 30; ++x) {
      const Rgb p = Pixel(shot, x, y);
      // A pixel counts when its three channels average below 50, so the grey rim of a smoothed
      // letter is mostly left out. The comparison adds 1 or 0.
      dark += p.r + p.g + p.b < 150;
    }
  return dark;
}

TEST_F(RenderWorldTest, WorldTextIsDrawnButUiTextIsLeftToTheUi) {
  // A white background, since the blue sky's channels add up to only 255 and leave less distance
  // to the dark limit.
  camera->backgroundColor = {1, 1, 1, 1};
  auto* label = engine.CreateObject("Label")->AddComponent<Text>();
  label->text = "H";
  label->fontSize = 2;
  label->color = {0, 0, 0, 1};
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  EXPECT_GT(DarkPixelsNearCentre(shot), 20);
  // The label is otherwise unchanged, so this component alone decides that the world pass leaves
  // the text out.
  label->gameObject->AddComponent<RectTransform>();
  shot = Shoot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(DarkPixelsNearCentre(shot), 0);
}

TEST_F(RenderWorldTest, HeadlessScreenFollowsAScreenSizeChange) {
  AddSprite("square", RED);
  // Changed after the renderer was set up for the old size, so the renderer has to notice it by
  // itself. The new centre is pixel (90, 160), which is (WIDTH, HEIGHT).
  engine.SetScreenSize(WIDTH * 2, HEIGHT * 2);
  SurfacePtr shot = Shoot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, WIDTH * 2);
  ExpectColour(Pixel(shot, WIDTH, HEIGHT), RED, "centre");
}

// The rasters made ahead on several threads are kept on disk by those threads; the next launch's prefetch reads
// them back instead of rasterising (it writes nothing), and gets textures of the same sizes.
TEST_F(RenderWorldTest, PrefetchedRastersAreKeptOnDiskAndReadBackByTheNextLaunch) {
  Write("sprites/bar.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="40" height="10" fill="#ffffff"/></svg>)");
  SDL_Renderer* sdl = engine.GetSubsystem<Renderer>()->Sdl();
  const std::string kept = folder + "/kept";
  const auto requests = FrameRequests(0);
  // Goes through Get, which may make rasters of its own, so the texture counts are compared before
  // this is called.
  auto sizes = [&requests](SpriteCache& cache) {
    std::vector<std::pair<int, int>> out;
    for (const auto& request : requests) {
      int w = 0, h = 0;
      SDL_QueryTexture(cache.Get(Sprite{request.name}, request.widthPx, request.heightPx), nullptr, nullptr, &w, &h);
      out.emplace_back(w, h);
    }
    return out;
  };
  SpriteCache cold(sdl, 1);
  cold.UseDiskCache(std::make_unique<RasterCache>(kept, std::vector<std::string>{}));
  cold.Prefetch(requests);
  const auto entries = std::distance(fs::directory_iterator(kept), fs::directory_iterator{});
  // One file for each texture made ahead: none was left unsaved, and none was saved under two
  // names.
  EXPECT_EQ(static_cast<size_t>(entries), cold.CachedTextures());
  EXPECT_GE(entries, 3);

  std::map<std::string, fs::file_time_type> written;
  for (const auto& entry : fs::directory_iterator(kept)) written[entry.path().string()] = entry.last_write_time();
  // A new cache that shares nothing with the first but the folder, as in a later launch.
  SpriteCache warm(sdl, 1);
  warm.UseDiskCache(std::make_unique<RasterCache>(kept, std::vector<std::string>{}));
  warm.Prefetch(requests);
  EXPECT_EQ(warm.CachedTextures(), cold.CachedTextures());
  EXPECT_EQ(sizes(warm), sizes(cold));
  // A file rewritten by the second cache would carry a newer time. A file that is not in the map
  // reads as a default time, so an added entry fails here too.
  for (const auto& entry : fs::directory_iterator(kept))
    EXPECT_EQ(written[entry.path().string()], entry.last_write_time()) << "rasterised again: " << entry.path();
}

}  // namespace
