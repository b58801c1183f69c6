// Brings up the engine's platform layer (window, drawing, UI, physics, animation, audio) for one launch.
#pragma once

#include "platform/renderer.h"

class Engine;

struct PlatformSettings {
  bool headless = true;
  int width = 540;
  int height = 960;
  bool soundDevice = true;  // false: silent from the start, no OpenAL device opened (a run that nobody hears)
};

// Registers the engine's own component types (sprites, UI widgets, bodies, audio players, ...).
void RegisterPlatformComponents();
// Adds the subsystems to the engine; returns false (with a log line) if the window cannot be made.
bool InstallPlatformSubsystems(Engine& engine, const PlatformSettings& settings);
// The same in two steps, for a start cut into short tasks. First the window (none headless), and how the
// drawing will reach it: false (logged) when the window cannot be made.
bool InstallWindow(Engine& engine, const PlatformSettings& settings, Renderer::Backend& backend);
// Then the drawing in that window, the UI, sound, speech and physics.
void InstallDrawingAndSound(Engine& engine, const PlatformSettings& settings, Renderer::Backend backend);
