// Test entry point: headless drivers must be set before SDL or OpenAL first look at them.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/log.h"
#include "shell/component_registration.h"

int main(int argc, char** argv) {
  PrepareHeadlessEnvironment();
  Log::SetMinimumLevel(LogLevel::Warning);
  RegisterAllComponents();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
