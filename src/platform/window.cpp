// The desktop or phone window: SDL video start-up, events into the engine's input, full screen, frame pacing.
#include "platform/window.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/raster_cache.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/web_page.h"

namespace {

constexpr Uint32 VIDEO_SYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr int TITLE_BAR_ALLOWANCE = 40;  // pixels the window manager's frame may take above the usable area
constexpr int ICON_SIZE = 128;
// A picture that stood still this share of a second makes the window rest (a quarter second: slower movement
// than that is below what a frame can show).
constexpr int REST_AFTER_SHARE = 4;
#ifdef __EMSCRIPTEN__
// Made for OpenGL ES from the start: SDL's GLES2 renderer would otherwise make the canvas's window again.
constexpr Uint32 WINDOW_FLAGS = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
#else
constexpr Uint32 WINDOW_FLAGS = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif

void CloseWindow(SDL_Window* window) {
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(VIDEO_SYSTEMS);
}

// Shrinks a window that would not fit the display, keeping its shape. The dummy driver's display is a made-up
// 1024x768, so a window there (the build step that draws the pictures ahead) keeps its size.
void FitToDisplay(int& width, int& height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "dummy") return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const float room = static_cast<float>(std::max(1, usable.h - TITLE_BAR_ALLOWANCE));
  const float scale = std::min({1.0f, static_cast<float>(usable.w) / width, room / height});
  if (scale >= 1) return;
  LOG_INFO(LogCategory::Window, "the display is %dx%d; window shrunk from %dx%d", usable.w, usable.h, width, height);
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

bool IsInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowSystem::PaceClock WindowSystem::RealPaceClock() {
  return {[] {
            return static_cast<double>(SDL_GetPerformanceCounter()) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
          },
          [](double seconds) { SDL_Delay(static_cast<Uint32>(seconds * 1000)); },
          [](SDL_Event& event, double seconds) {
            return SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(seconds * 1000))) == 1;
          }};
}

WindowSystem::WindowSystem(Engine& engine, int width, int height) : engine(engine), clock(RealPaceClock()) {
  // Never SDL's audio: sound goes through OpenAL, and SDL's audio start-up slows quitting.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(VIDEO_SYSTEMS) != 0) {
    LOG_ERROR(LogCategory::Window, "cannot start SDL video: %s", SDL_GetError());
    return;
  }
  FitToDisplay(width, height);
  SDL_Window* made =
      SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, WINDOW_FLAGS);
  if (!made) {
    LOG_ERROR(LogCategory::Window, "cannot open a %dx%d window: %s", width, height, SDL_GetError());
    SDL_QuitSubSystem(VIDEO_SYSTEMS);
    return;
  }
  window = WindowHandle(made, CloseWindow);
#ifndef __EMSCRIPTEN__
  SetIcon();  // a browser's tab shows the page's own icon: SDL has no window icon there
#endif
  LOG_INFO(LogCategory::Window, "window %dx%d on the %s video driver", width, height, SDL_GetCurrentVideoDriver());
}

WindowSystem::~WindowSystem() { LogSteadyRate(); }

// The rate from the first frame on leaves the launch out, which a rate over the whole run counts.
void WindowSystem::LogSteadyRate() const {
  const double seconds = clock.now && firstFrameAt > 0 ? clock.now() - firstFrameAt : 0;
  if (seconds <= 0 || framesSinceFirst < 2) return;
  LOG_DEBUG(LogCategory::Window, "from the first frame on: %.1f frames per second, %llu of %llu frames late",
            static_cast<double>(framesSinceFirst - 1) / seconds, static_cast<unsigned long long>(lateFrames),
            static_cast<unsigned long long>(framesSinceFirst));
}

// The icon's raster is kept with the pictures', so a launch copies its pixels instead of rasterising it.
void WindowSystem::SetIcon() {
  std::string svg;
  SDL_Surface* icon = nullptr;
  if (Resources::ReadText(ICON, svg)) {
    RasterCache disk(RasterCache::UserFolder(), {RasterCache::InstalledFolder()});
    icon = disk.Find(svg, ICON_SIZE, ICON_SIZE);
    if (!icon) icon = RasteriseIcon(svg, disk);
  }
  if (!icon) {
    LOG_WARNING(LogCategory::Window, "cannot load the window icon %s; keeping the default",
                Resources::Path(ICON).c_str());
    return;
  }
  SDL_SetWindowIcon(window.get(), icon);
  SDL_FreeSurface(icon);
}

SDL_Surface* WindowSystem::RasteriseIcon(const std::string& svg, RasterCache& disk) {
  SDL_RWops* text = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* icon = text ? IMG_LoadSizedSVG_RW(text, ICON_SIZE, ICON_SIZE) : nullptr;
  if (text) SDL_RWclose(text);
  if (icon) disk.Keep(svg, ICON_SIZE, ICON_SIZE, *icon);
  return icon;
}

void WindowSystem::BeginFrame() {
  if (window) UpdateScreenSize();
}

void WindowSystem::UpdateScreenSize() {
  int w = 0, h = 0;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window.get()))
    SDL_GetRendererOutputSize(renderer, &w, &h);
  else
    SDL_GetWindowSizeInPixels(window.get(), &w, &h);
  if (w > 0 && h > 0 && (w != engine.ScreenWidth() || h != engine.ScreenHeight())) {
    engine.SetScreenSize(w, h);
    LOG_DEBUG(LogCategory::Window, "drawing at %dx%d pixels", w, h);
  }
}

void WindowSystem::EndFrame() {
  if (!window) return;
  ApplyScreenAwake();
  Pace();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void WindowSystem::ApplyScreenAwake() {
  if (engine.ScreenKeptAwake() == screenAwake) return;
  screenAwake = engine.ScreenKeptAwake();
  LOG_DEBUG(LogCategory::Window, "the screen %s", screenAwake ? "is kept awake" : "may sleep again");
#ifdef __EMSCRIPTEN__
  WebKeepScreenAwake(screenAwake);
#else
  if (screenAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
#endif
}

// Sleeps to the next frame's deadline; the deadline advances by whole periods, so the average rate holds even
// though SDL_Delay only counts milliseconds. A frame that ran late starts the next at once and restarts the
// schedule from there, instead of racing to catch up or waiting out a whole second period (which halved the
// rate of frames just over the budget, as a full-HD frame on the CPU is).
void WindowSystem::Pace() {
  const double now = clock.now();
  CountFrame(now);
  const int fps = engine.Time().targetFrameRate;
  if (fps <= 0) return;
  if (Resting(fps)) {
    Rest(fps);
    nextFrameAt = 0;  // the first frame after the rest starts a new schedule
    return;
  }
  const double period = 1.0 / fps;
  if (nextFrameAt == 0 || now >= nextFrameAt) {
    if (nextFrameAt != 0 && now > nextFrameAt) ++lateFrames;
    nextFrameAt = now + period;
    return;
  }
  clock.sleep(nextFrameAt - now);
  nextFrameAt += period;
}

// Input keeps the window awake too: what it starts may not show in its own frame (a wave starts at rest).
bool WindowSystem::Resting(int fps) const {
  const Renderer* renderer = engine.GetSubsystem<Renderer>();
  const int still = std::max(1, fps / REST_AFTER_SHARE);
  return renderer && renderer->UnchangedFrames() >= still && engine.Time().frameCount >= inputFrame + still;
}

// Waits for input or the next delayed call (the next hint), whichever comes first, but never less than a
// frame. It looks again after at most the longest frame the clock counts whole, so game time keeps pace with
// the wall clock.
void WindowSystem::Rest(int fps) {
  const double seconds =
      std::clamp<double>(engine.SecondsToNextCall(), 1.0 / fps, TimeState::MAX_FRAME_TIME);
  ++rests;
  SDL_Event event;
  if (clock.waitForEvent(event, seconds)) HandleEvent(event);
}

void WindowSystem::CountFrame(double now) {
  if (fpsPeriodStart == 0) fpsPeriodStart = now;
  if (firstFrameAt == 0) firstFrameAt = now;
  ++framesSinceFirst;
  ++fpsFrames;
  const double seconds = now - fpsPeriodStart;
  if (seconds < FPS_LOG_SECONDS) return;
  const Renderer* renderer = engine.GetSubsystem<Renderer>();
  const uint64_t drawn = renderer ? renderer->FramesShown() : 0;
  const auto drawnNow = static_cast<unsigned long long>(drawn - fpsDrawnBefore);
  LOG_DEBUG(LogCategory::Window, "%.1f frames per second, %llu of them drawn, %llu late",
            static_cast<double>(fpsFrames) / seconds, drawnNow,
            static_cast<unsigned long long>(lateFrames - lateBefore));
  fpsDrawnBefore = drawn;
  lateBefore = lateFrames;
  fpsPeriodStart = now;
  fpsFrames = 0;
}

void WindowSystem::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    LOG_WARNING(LogCategory::Window, "cannot change full screen: %s", SDL_GetError());
}

void WindowSystem::ToOutput(float x, float y, float& outX, float& outY) const {
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window.get(), &pointsW, &pointsH);
  const float scaleX = static_cast<float>(engine.ScreenWidth()) / static_cast<float>(std::max(1, pointsW));
  const float scaleY = static_cast<float>(engine.ScreenHeight()) / static_cast<float>(std::max(1, pointsH));
  outX = x * scaleX;
  outY = static_cast<float>(engine.ScreenHeight()) - y * scaleY;
}

void WindowSystem::HandleEvent(const SDL_Event& event) {
  Input& input = engine.GetInput();
  if (IsInput(event)) inputFrame = engine.Time().frameCount;
  float x = 0, y = 0;
  switch (event.type) {
    case SDL_QUIT:
      engine.RequestQuit(0);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
      engine.GetStore().Flush();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.GetStore().Flush();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      // The window system may have dropped what was shown; an unchanged picture is otherwise never redrawn.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
        if (Renderer* renderer = engine.GetSubsystem<Renderer>()) renderer->Invalidate();
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_F11)
        ToggleFullscreen();
      else
        input.QueueKey(SDL_GetKeyName(event.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      input.QueueText(event.text.text);
      break;
    // Touches also arrive as synthetic mouse events (and mice as synthetic touches); each is taken once.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      ToOutput(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.QueuePointerDown(x, y);
      else
        input.QueuePointerUp(x, y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      ToOutput(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
      input.QueuePointerMove(x, y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const bool down = event.type == SDL_FINGERDOWN;
      if (down && !haveFinger) {
        haveFinger = true;
        fingerId = event.tfinger.fingerId;
      } else if (!haveFinger || event.tfinger.fingerId != fingerId) {
        break;
      }
      x = event.tfinger.x * static_cast<float>(engine.ScreenWidth());
      y = (1 - event.tfinger.y) * static_cast<float>(engine.ScreenHeight());
      if (event.type == SDL_FINGERUP) haveFinger = false;
      if (down)
        input.QueuePointerDown(x, y);
      else if (event.type == SDL_FINGERUP)
        input.QueuePointerUp(x, y);
      else
        input.QueuePointerMove(x, y);
      break;
    }
    default:
      break;
  }
}
