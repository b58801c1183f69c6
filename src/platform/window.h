// The desktop or phone window: SDL video start-up, events into the engine's input, full screen, frame pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/subsystem.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;
class Engine;
class RasterCache;

// Shared by the window system and the renderer, so whichever is torn down last closes the window and SDL
// video.
using WindowHandle = std::shared_ptr<SDL_Window>;

class WindowSystem : public Subsystem {
 public:
  static constexpr const char* TITLE = "Zibbit";
  static constexpr const char* ICON = "sprites/app_icon.svg";
  static constexpr double FPS_LOG_SECONDS = 5;

  // Starts SDL video and opens a resizable window of width x height points (shrunk to fit the display).
  WindowSystem(Engine& engine, int width, int height);
  ~WindowSystem() override;

  // False when SDL video or the window could not be made (logged).
  bool Ok() const { return window != nullptr; }
  const WindowHandle& Window() const { return window; }

  // Keeps the engine's screen size at the renderer's output size.
  void BeginFrame() override;
  // Waits out the rest of the frame's time, then reads events for the next frame.
  void EndFrame() override;
  // Turns one SDL event into engine input (public so tests can feed events).
  void HandleEvent(const SDL_Event& event);

  // What frame pacing reads and waits with: the performance counter, SDL_Delay and SDL_WaitEventTimeout, or a
  // test's own clock.
  struct PaceClock {
    std::function<double()> now;  // seconds
    std::function<void(double seconds)> sleep;
    // Waits up to the seconds for an event; true when one came (it is then in the argument).
    std::function<bool(SDL_Event&, double seconds)> waitForEvent;
  };
  static PaceClock RealPaceClock();
  void SetPaceClock(PaceClock paced) { clock = std::move(paced); }
  // Waits since the start in which the window showed nothing new and slept until input or the next call.
  uint64_t Rests() const { return rests; }
  // Paced frames since the start that ended after their slot (the time the next frame was due).
  uint64_t LateFrames() const { return lateFrames; }
  // The frame rate from the first frame on, one debug line; the window's closing logs it too.
  void LogSteadyRate() const;

 private:
  void ToggleFullscreen();
  void SetIcon();
  static SDL_Surface* RasteriseIcon(const std::string& svg, RasterCache& disk);
  void UpdateScreenSize();
  // Passes a change of the engine's keep-awake wish to the system (the page's wake lock in a browser).
  void ApplyScreenAwake();
  void Pace();
  // A picture that stood still, and no input, for a quarter second: nothing to look at until input or the
  // next call.
  bool Resting(int fps) const;
  void Rest(int fps);
  void CountFrame(double now);
  // A window position in points to output pixels with the origin at the bottom left.
  void ToOutput(float x, float y, float& outX, float& outY) const;

  Engine& engine;
  WindowHandle window;
  PaceClock clock;
  double nextFrameAt = 0;  // the clock's seconds
  double fpsPeriodStart = 0;
  uint64_t fpsFrames = 0;
  uint64_t fpsDrawnBefore = 0;  // the renderer's shown frames at the start of the counting period
  uint64_t rests = 0;
  double firstFrameAt = 0;  // the clock's seconds at the end of the first frame
  uint64_t framesSinceFirst = 0;
  uint64_t lateFrames = 0;
  uint64_t lateBefore = 0;  // late frames at the start of the counting period
  uint64_t inputFrame = 0;  // the engine's frame count at the last key, button, touch or move
  int64_t fingerId = -1;  // the finger that acts as the pointer
  bool haveFinger = false;
  bool screenAwake = false;  // as last passed to the system
};
