// Checks the window on SDL's dummy video driver: events become engine input, the screen follows the output
// size.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/raster_cache.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/window.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The two sides differ, so swapping width and height, or flipping y against the wrong side, gives
// numbers that the checks below notice.
constexpr int WIDTH = 120;
constexpr int HEIGHT = 200;

class RenderWindowTest : public testing::Test {
 protected:
  // The plain pointer and the backend are taken before the std::move calls, because both
  // unique_ptrs are empty afterwards. A failed ASSERT here is fatal, so gtest then skips the
  // test's body.
  void SetUp() override {
    auto made = std::make_unique<WindowSystem>(engine, WIDTH, HEIGHT);
    window = made.get();
    ASSERT_TRUE(window->Ok());
    auto renderer = std::make_unique<Renderer>(engine, window->Window());
    ASSERT_TRUE(renderer->Ready());
    backend = renderer->GetBackend();
    engine.AddSubsystem(std::move(made));
    engine.AddSubsystem(std::move(renderer));
    engine.Time().targetFrameRate = 0;  // no pacing in tests
    engine.RunFrame();
  }

  // Feeds one event and runs the frame that sees it.
  void Feed(const SDL_Event& event) {
    // The event goes straight to the window and not through SDL's queue. A press or release shows
    // in the input for the one frame run here, so each check belongs right after its own Feed.
    window->HandleEvent(event);
    engine.RunFrame();
  }

  // Positions are pixels from the top left. `which` is the mouse's id; SDL_TOUCH_MOUSEID there
  // marks a mouse event that SDL made up from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  // SDL gives finger positions as fractions of the window, not pixels: x 0.5 on this 120 pixel
  // wide window is pixel 60.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

  Engine engine;
  WindowSystem* window = nullptr;
  // Starts as a value the test does not expect, so Software can only have come from the renderer.
  Renderer::Backend backend = Renderer::Backend::Headless;
};

TEST_F(RenderWindowTest, ScreenIsTheRendererOutputAndTheSoftwarePathIsUsedWithoutOpenGl) {
  EXPECT_EQ(engine.ScreenWidth(), WIDTH);
  EXPECT_EQ(engine.ScreenHeight(), HEIGHT);
  EXPECT_EQ(backend, Renderer::Backend::Software);
}

TEST_F(RenderWindowTest, MouseBecomesThePointerWithTheOriginAtTheBottomLeft) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 30));
  const Input& input = engine.GetInput();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 10);
  // SDL counts y downwards from the top and the engine upwards from the bottom, so 30 becomes 200
  // - 30 = 170.
  EXPECT_FLOAT_EQ(input.PointerPosition().y, HEIGHT - 30);
  // A motion event keeps its position in another member of the union than a button event, so
  // Mouse() cannot build it.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 40;
  move.motion.y = 50;
  Feed(move);
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 40);
  Feed(Mouse(SDL_MOUSEBUTTONUP, 40, 50));
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(RenderWindowTest, OtherButtonsAndTouchCopiesOfTheMouseAreIgnored) {
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 30);
  right.button.button = SDL_BUTTON_RIGHT;
  Feed(right);
  EXPECT_FALSE(engine.GetInput().PointerDown());
  // SDL can report one touch both as a finger and as a mouse. Were the copy taken too, a single
  // tap would count as two presses.
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 30, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(engine.GetInput().PointerDown());
}

TEST_F(RenderWindowTest, FirstFingerIsThePointerAndOthersAreIgnored) {
  Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  const Input& input = engine.GetInput();
  EXPECT_TRUE(input.PointerDown());
  EXPECT_FLOAT_EQ(input.PointerPosition().x, WIDTH * 0.5f);
  // A quarter of the way down is three quarters of the way up: 150 of 200 pixels.
  EXPECT_FLOAT_EQ(input.PointerPosition().y, HEIGHT * 0.75f);
  Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  // Finger 7 is still down, but its press belonged to the frame before, so a true value here could
  // only come from finger 8.
  EXPECT_FALSE(input.PointerDown());
  Feed(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f));
  EXPECT_FLOAT_EQ(input.PointerPosition().x, WIDTH * 0.5f) << "the second finger does not move the pointer";
  Feed(Finger(SDL_FINGERUP, 7, 0.1f, 0.5f));
  EXPECT_TRUE(input.PointerUp());
  Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  EXPECT_TRUE(input.PointerDown()) << "after the first finger lifts, a new one takes over";
}

TEST_F(RenderWindowTest, KeysArriveBySdlNameAndRepeatsAreDropped) {
  Feed(Key(SDLK_3, true));
  EXPECT_TRUE(engine.GetInput().KeysDown().empty());
  // Three events arrive before one frame, so that frame has to report them all and not just the
  // last.
  window->HandleEvent(Key(SDLK_3));
  window->HandleEvent(Key(SDLK_KP_3));
  window->HandleEvent(Key(SDLK_BACKSPACE));
  engine.RunFrame();
  EXPECT_TRUE(engine.GetInput().KeyDown("3"));
  EXPECT_TRUE(engine.GetInput().KeyDown("Keypad 3"));
  EXPECT_TRUE(engine.GetInput().KeyDown("Backspace"));
  Feed(Key(SDLK_AC_BACK));
  EXPECT_TRUE(engine.GetInput().BackKeyDown());
}

TEST_F(RenderWindowTest, QuitEventEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // No frame runs after this: the quit request has to be visible as soon as HandleEvent returns.
  window->HandleEvent(quit);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.ExitCode(), 0);
}

TEST_F(RenderWindowTest, LosingFocusOrGoingToTheBackgroundSavesTheStore) {
  const TempFolder folder("window");
  const std::string path = folder.Path() + "/store.txt";
  for (Uint32 type :
       {static_cast<Uint32>(SDL_WINDOWEVENT), static_cast<Uint32>(SDL_APP_WILLENTERBACKGROUND)}) {
    // Without this the second round could read the 42 that the first round left on disk.
    fs::remove(path);
    engine.SetStore(std::make_unique<Store>(path));
    engine.GetStore().SetInt("HighScore", 42);
    SDL_Event e{};
    e.type = type;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window->HandleEvent(e);
    // A second Store reads the file afresh, so the value must have reached the disk during
    // HandleEvent.
    EXPECT_EQ(Store(path).GetInt("HighScore"), 42) << "event " << type;
  }
}

TEST_F(RenderWindowTest, WindowScreenshotHasTheOutputSize) {
  engine.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
  const std::string path = "/tmp/zibbit-window-shot-" + std::to_string(getpid()) + ".png";
  engine.RequestScreenshot(path);
  engine.RunFrame();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // In this format a pixel is exactly one Uint32, which the cast below relies on to read the top
  // left pixel.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, WIDTH);
  EXPECT_EQ(shot->h, HEIGHT);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(*static_cast<Uint32*>(shot->pixels), shot->format, &r, &g, &b);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(r, 0);
  SDL_FreeSurface(shot);
  fs::remove(path);
}

// A launch copies the icon's pixels from the pictures' cache: the first window keeps them, the next reads them.
TEST(WindowIconTest, TheIconIsRasterisedOnceAndThenReadFromThePicturesCache) {
  const fs::path cache = fs::temp_directory_path() / ("zibbit-icon-cache-" + std::to_string(getpid()));
  // Has to be set before the first window is built, since building the window is what fills the
  // cache.
  setenv("ZIBBIT_CACHE_DIR", cache.c_str(), 1);
  std::string svg;
  ASSERT_TRUE(Resources::ReadText(WindowSystem::ICON, svg));
  const fs::path entry = cache / RasterCache::EntryName(svg, 128, 128);
  Engine engine;
  ASSERT_TRUE(WindowSystem(engine, WIDTH, HEIGHT).Ok());
  ASSERT_TRUE(fs::exists(entry));
  const auto kept = fs::last_write_time(entry);
  // An hour is far more than the coarseness of any file clock, so even a rewrite within the same
  // second would be noticed.
  fs::last_write_time(entry, kept - std::chrono::hours(1));  // a rewrite would show as a newer time
  ASSERT_TRUE(WindowSystem(engine, WIDTH, HEIGHT).Ok());
  EXPECT_EQ(fs::last_write_time(entry), kept - std::chrono::hours(1));
  // The environment belongs to the whole process, so it is put back for tests that run later.
  unsetenv("ZIBBIT_CACHE_DIR");
  fs::remove_all(cache);
}

}  // namespace
