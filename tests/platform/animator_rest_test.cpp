// A looping animation with restAfterIdle holds its first pose once nobody has touched the screen for a while;
// animators of one controller share what was read of it, and each plays on its own clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace {

// Each key is a time and a value: the arm goes from 10 up to 40 at half a second and back to 10 at
// one second. The ends are equal, so the loop closes without a jump and its first pose can be told
// from the middle.
constexpr const char* WAVE = R"({"default": "Wave", "states": {"Wave": {"duration": 1, "loop": true,
  "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, 10], [0.5, 40], [1, 10]]}]}}})";

// The controller is put into the scene as a nested object, not as a quoted string.
std::string Scene(float restAfterIdle) {
  return std::string(R"({"objects": [{"name": "Robot", "components": [{"type": "Animator", "restAfterIdle": )") +
         std::to_string(restAfterIdle) + R"(, "controller": )" + WAVE + R"(}], "children": [{"name": "Arm"}]}]})";
}
constexpr int FRAMES_PER_SECOND = 60;  // the test engine's virtual clock

class AnimatorRestTest : public testing::Test {
 protected:
  // Each load makes new objects, so the arm is looked up again.
  void Load(float restAfterIdle) {
    engine.LoadSceneFromText("Test", Scene(restAfterIdle), "animator_rest_test");
    arm = engine.Find("Robot/Arm");
    ASSERT_NE(arm, nullptr);
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * FRAMES_PER_SECOND); ++i) engine.RunFrame();
  }
  // Distinct arm angles seen over this many seconds.
  int Poses(float seconds) {
    // This counts the frames whose angle differs from that of the frame before. An angle passed on
    // the way up and again on the way down counts twice, and 0 means that the arm never moved.
    float last = arm->localRotation;
    int changes = 0;
    for (int i = 0; i < static_cast<int>(seconds * FRAMES_PER_SECOND); ++i) {
      engine.RunFrame();
      changes += arm->localRotation != last;
      last = arm->localRotation;
    }
    return changes;
  }

  Engine engine;
  GameObject* arm = nullptr;
};

TEST_F(AnimatorRestTest, WithoutRestTheLoopNeverStops) {
  // A rest time of 0 turns resting off.
  Load(0);
  Seconds(5);
  EXPECT_GT(Poses(1), 30);
}

TEST_F(AnimatorRestTest, AfterTheIdleTimeTheLoopEndsAndHoldsItsFirstPoseUntilInput) {
  Load(2);
  Seconds(1.5f);
  EXPECT_GT(Poses(0.4f), 10) << "still waving before the idle time";
  // The clock goes from 1.9 to 3.1 seconds here. The idle time is over at 2, and the wave then
  // running has ended by 3.
  Seconds(1.2f);  // past the idle time: the loop runs to its end
  EXPECT_EQ(Poses(3), 0);
  EXPECT_NEAR(arm->localRotation, 10, 0.5f) << "held at the loop's first pose";
  engine.GetInput().QueuePointerDown(5, 5);
  EXPECT_GT(Poses(0.5f), 10) << "a touch wakes it";
}

TEST_F(AnimatorRestTest, KeysWakeItToo) {
  Load(1);
  // Three seconds cover the idle second and the end of the wave that follows it.
  Seconds(3);
  ASSERT_EQ(Poses(1), 0);
  engine.GetInput().QueueKey("3");
  EXPECT_GT(Poses(0.5f), 10);
}

}  // namespace

TEST_F(AnimatorRestTest, ACopyMadeLaterPlaysFromItsOwnStartAndABrokenControllerIsToldForEachObject) {
  Load(0);
  Seconds(0.5f);
  GameObject* copy = engine.Instantiate(*engine.Find("Robot"));
  engine.RunFrame();
  // The arm moves about 1 per frame on average, 30 in half a second, so a tolerance of 2 allows
  // for the extra frame.
  EXPECT_NEAR(arm->localRotation, 40, 2) << "the first robot is halfway";
  EXPECT_NEAR(copy->FindChild("Arm")->localRotation, 10, 2) << "the copy starts its wave";

  // Earlier messages are dropped so that the search below sees only those of the next load.
  Log::ClearCaptured();
  const std::string broken = R"({"default": "Wave", "states": {}, "transitions": [{"to": "Nowhere"}]})";
  const std::string animator = R"("components": [{"type": "Animator", "controller": )" + broken + "}]";
  // Both objects carry the same controller text, so sharing what was read of it must not swallow
  // the second message.
  const std::string twoBroken =
      R"({"objects": [{"name": "A", )" + animator + R"(}, {"name": "B", )" + animator + "}]}";
  engine.LoadSceneFromText("Test", twoBroken, "animator_rest_test");
  engine.RunFrame();
  const std::string& log = Log::Captured();
  for (const char* object : {"A", "B"})
    EXPECT_NE(log.find(std::string(object) + ": Animator.controller: a transition goes to the unknown state"),
              std::string::npos)
        << log;
}
