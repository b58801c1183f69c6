// The desktop or phone window: SDL video start-up, events into the engine's input, full screen, frame pacing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/subsystem.h"

struct SDL_Window;
union SDL_Event;
class Engine;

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

 private:
  void ToggleFullscreen();
  void SetIcon();
  void UpdateScreenSize();
  // Passes a change of the engine's keep-awake wish to the system (the page's wake lock in a browser).
  void ApplyScreenAwake();
  void Pace();
  void CountFrame(uint64_t now);
  // A window position in points to output pixels with the origin at the bottom left.
  void ToOutput(float x, float y, float& outX, float& outY) const;

  Engine& engine;
  WindowHandle window;
  uint64_t nextFrameAt = 0;  // performance-counter ticks
  uint64_t fpsPeriodStart = 0;
  uint64_t fpsFrames = 0;
  int64_t fingerId = -1;  // the finger that acts as the pointer
  bool haveFinger = false;
  bool screenAwake = false;  // as last passed to the system
};
