// Scene files: any bytes either load or are refused with a SceneError; a loaded scene then runs a few frames
// with the platform's subsystems, since they read the scene's sections and components too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/store.h"
#include "shell/component_registration.h"

namespace {

// The offscreen surface is cleared for every input; a small one keeps the run fast, and layouts hold at any size.
constexpr PlatformSettings SMALL_SCREEN{true, 108, 192};
constexpr int FRAMES = 5;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Prepare();
  RegisterAllComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine engine;
  engine.SetStore(std::make_unique<Store>());
  Fuzz::Check(InstallPlatformSubsystems(engine, SMALL_SCREEN), "the headless platform did not come up");
  try {
    engine.LoadSceneFromText("Game", std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const SceneError& e) {
    Fuzz::Refused(e.what());
    return 0;
  }
  for (int frame = 0; frame < FRAMES && engine.RunFrame(); ++frame) {
  }
  return 0;
}
