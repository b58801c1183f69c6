// Test entry point: headless drivers must be set before SDL or OpenAL first look at them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log.h"
#include "shell/component_registration.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  Log::SetMinimumLevel(LogLevel::Warning);
  RegisterAllComponents();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
