// A window draws only the frames whose picture changes; the rest keep showing the last one.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/sprite_cache.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr int WIDTH = 120;
constexpr int HEIGHT = 200;
// Enough still frames for the software renderer's exact rasters to arrive and be shown.
constexpr int SETTLE = 3 * SpriteCache::STABLE_SIGHTINGS;

class RenderIdleTest : public testing::Test {
 protected:
  void SetUp() override {
    auto made = std::make_unique<WindowSystem>(engine, WIDTH, HEIGHT);
    window = made.get();
    ASSERT_TRUE(window->Ok());
    auto drawing = std::make_unique<Renderer>(engine, window->Window(), Renderer::Backend::Software);
    renderer = drawing.get();
    engine.AddSubsystem(std::move(made));
    engine.AddSubsystem(std::move(drawing));
    engine.Time().targetFrameRate = 0;  // no pacing in tests
    engine.CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = 5;
    box = engine.CreateObject("Box");
    sprite = box->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{"box_summation#0"};
    sprite->size = {2, 1};
    GameObject* labelHolder = engine.CreateObject("Label");
    labelHolder->localPosition = {0, 3, 0};
    label = labelHolder->AddComponent<Text>();
    label->text = "7 + 5";
    label->fontSize = 0.6f;
    Frames(SETTLE);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }

  // The window's pixels as they are now, without drawing anything.
  std::vector<Uint32> Shown() {
    std::vector<Uint32> pixels(static_cast<size_t>(WIDTH) * HEIGHT);
    SDL_RenderReadPixels(renderer->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), WIDTH * 4);
    return pixels;
  }

 public:  // for the table of changes
  Engine engine;
  WindowSystem* window = nullptr;
  Renderer* renderer = nullptr;
  GameObject* box = nullptr;
  SpriteRenderer* sprite = nullptr;
  Text* label = nullptr;
};

TEST_F(RenderIdleTest, AStillPictureIsNotDrawnAgainAndStaysOnScreen) {
  const std::vector<Uint32> before = Shown();
  const int still = renderer->UnchangedFrames();
  Frames(30);
  EXPECT_EQ(renderer->UnchangedFrames(), still + 30);
  EXPECT_EQ(Shown(), before) << "skipped frames leave the last picture as it was";
}

TEST_F(RenderIdleTest, EveryVisibleChangeIsDrawnButASettlingBodyIsNot) {
  struct Case {
    const char* what;
    void (*change)(RenderIdleTest&);
    bool drawn;
    bool newPixels;
  };
  const Case cases[] = {
      {"moved by a world unit", [](RenderIdleTest& t) { t.box->localPosition.x += 1; }, true, true},
      {"turned by 5 degrees", [](RenderIdleTest& t) { t.box->localRotation += 5; }, true, true},
      {"tinted", [](RenderIdleTest& t) { t.sprite->color = {1, 0.5f, 0.5f, 1}; }, true, true},
      {"another picture", [](RenderIdleTest& t) { t.sprite->sprite = Sprite{"box_division#0"}; }, true, true},
      {"new text", [](RenderIdleTest& t) { t.label->text = "7 + 6"; }, true, true},
      {"hidden", [](RenderIdleTest& t) { t.sprite->enabled = false; }, true, true},
      {"the window asks again", [](RenderIdleTest& t) { t.renderer->Invalidate(); }, true, false},
      {"moved by a thousandth of a pixel", [](RenderIdleTest& t) { t.box->localPosition.y += 2e-5f; }, false, false},
      {"nothing", [](RenderIdleTest&) {}, false, false},
  };
  for (const Case& c : cases) {
    Frames(SETTLE);
    const std::vector<Uint32> before = Shown();
    c.change(*this);
    engine.RunFrame();
    EXPECT_EQ(renderer->UnchangedFrames() == 0, c.drawn) << c.what;
    EXPECT_EQ(Shown() != before, c.newPixels) << c.what;
  }
}

// Only a picture still waiting for its exact raster needs the frames after a change; new text is drawn once.
TEST_F(RenderIdleTest, AChangeIsDrawnAgainOnlyUntilItsPicturesHaveTheirFinalRasters) {
  struct Case {
    const char* what;
    void (*change)(RenderIdleTest&);
    int drawnAtLeast, drawnAtMost;
  };
  const Case cases[] = {
      {"new text", [](RenderIdleTest& t) { t.label->text = "8 + 5"; }, 1, 1},
      {"a picture at a new size", [](RenderIdleTest& t) { t.sprite->size = {3, 1.5f}; }, 2, SETTLE},
  };
  for (const Case& c : cases) {
    Frames(SETTLE);
    const uint64_t before = renderer->FramesShown();
    c.change(*this);
    Frames(SETTLE);
    const auto drawn = static_cast<int>(renderer->FramesShown() - before);
    EXPECT_GE(drawn, c.drawnAtLeast) << c.what;
    EXPECT_LE(drawn, c.drawnAtMost) << c.what;
  }
}

// A frame allowed almost no rasterising time (as the browser's is kept short) makes one new picture and leaves
// the rest out; the still frames after it keep drawing until every picture is in, as a frame without the limit
// would have shown them, and the renderer says so then (the page's loading screen waits for it).
TEST_F(RenderIdleTest, PicturesLeftOutOfAShortFrameComeInOnTheStillFramesAfterIt) {
  const char* pictures[] = {"box_division#0", "box_multiplication#0", "box_subtraction#0", "card_mode",
                            "badge_check",    "face_happy",           "bubble",            "button_round"};
  float x = -4;
  for (const char* picture : pictures) {
    GameObject* holder = engine.CreateObject(picture);
    holder->localPosition = {x, -2, 0};
    x += 1.1f;
    auto* shown = holder->AddComponent<SpriteRenderer>();
    shown->sprite = Sprite{picture};
    shown->size = {1, 1};
  }
  renderer->Sprites().LimitRasterTimePerFrame(1e-9);
  const uint64_t postponed = renderer->Sprites().Postponed();
  engine.RunFrame();
  EXPECT_GT(renderer->Sprites().Postponed(), postponed) << "the first frame left pictures out";
  EXPECT_FALSE(renderer->ShowsEveryPicture());
  Frames(4 * std::size(pictures));
  EXPECT_TRUE(renderer->ShowsEveryPicture());
  const std::vector<Uint32> settled = Shown();
  renderer->Sprites().LimitRasterTimePerFrame(0);
  renderer->Invalidate();
  engine.RunFrame();
  EXPECT_EQ(Shown(), settled) << "every picture left out came in on a later frame";
}

TEST_F(RenderIdleTest, AnUncoveredWindowIsDrawnAgain) {
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  window->HandleEvent(exposed);
  engine.RunFrame();
  EXPECT_EQ(renderer->UnchangedFrames(), 0);
}

}  // namespace
