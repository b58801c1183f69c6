// Automation scripts: any bytes load or are refused with a reason; a loaded script runs up to 200 frames on an
// empty engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/store.h"
#include "shell/script_driver.h"

namespace {

// The offscreen surface is cleared for every input; a small one keeps the run fast, and layouts hold at any size.
constexpr PlatformSettings SMALL_SCREEN{true, 108, 192};

constexpr int MAX_FRAMES = 200;

// "dump" and "screenshot" write where they are told; the fuzzer keeps them inside its scratch folder.
bool WritesOutsideScratch(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string verb;
    std::string target;
    words >> verb >> target;
    if ((verb == "dump" || verb == "screenshot") && target.find('/') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ScriptDriver script;
  std::string error;
  if (!script.LoadText(text, "fuzz.txt", error)) {
    Fuzz::Check(!error.empty(), "a refused script gave no reason");
    Fuzz::Refused(error.c_str());
    return 0;
  }
  if (WritesOutsideScratch(text)) return 0;
  Fuzz::InScratchFolder inScratch;
  Engine engine;
  engine.SetStore(std::make_unique<Store>());
  Fuzz::Check(InstallPlatformSubsystems(engine, SMALL_SCREEN), "the headless platform did not come up");
  for (int frame = 0; frame < MAX_FRAMES; ++frame) {
    ScriptDriver::Status status = script.BeforeFrame(engine);
    if (status == ScriptDriver::Status::Failed) {
      Fuzz::Check(!script.Error().empty(), "a failed script gave no reason");
      Fuzz::Refused(script.Error().c_str());
    }
    if (status != ScriptDriver::Status::Running || !engine.RunFrame()) break;
  }
  return 0;
}
