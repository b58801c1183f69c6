// A robot whose scene lacks a part it needs is refused while the scene loads, naming the file and the part.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace {

TEST(RobotRequirements, ASceneMissingARobotPartIsRefusedAndNamesIt) {
  Engine engine;
  try {
    engine.LoadSceneFromText("Game", R"({"objects": [{"name": "Robot", "components": [{"type": "Robot"}]}]})",
                             "robot_fixture");
    FAIL() << "a robot without its torso was accepted";
  } catch (const SceneError& e) {
    const std::string message = e.what();
    for (const char* part : {"robot_fixture", "Robot: Robot needs", "Torso"})
      EXPECT_NE(message.find(part), std::string::npos) << "expected \"" << part << "\" in: " << message;
  }
}

}  // namespace
