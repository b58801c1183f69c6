// The one place that knows which subsystems make up the platform layer.
#include "platform/platform_setup.h"

#include "platform/engine.h"

void RegisterPlatformComponents() {}

bool InstallPlatformSubsystems(Engine& engine, const PlatformSettings& settings) {
  engine.SetScreenSize(settings.width, settings.height);
  return true;
}

void ShutdownPlatform() {}
