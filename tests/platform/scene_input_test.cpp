// Scene texts the fuzzer found crashing the loader: they must be refused with a SceneError naming the file.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace {

struct RefusedText {
  const char* what;
  const char* json;
};

// nlohmann reports a number beyond a double as out_of_range, not as a parse error.
const RefusedText NUMBER_OVERFLOWS[] = {
    {"in an object's position", R"({"objects": [{"name": "Box", "position": [1e999, 0, 0]}]})"},
    {"negative, in a component field",
     R"({"objects": [{"name": "Box", "components": [{"type": "SpriteRenderer", "sortingOrder": -1e999}]}]})"},
    {"before a syntax error (the fuzzer's input)",
     R"({"objects": [{"name": "S", "components": [{"type": "SoundManager", "jumps": ["jump1.wav",1e999 "jump3.wav"]}]}]})"},
};

TEST(SceneInputTest, NumbersBeyondADoubleAreRefusedWithTheFileName) {
  for (const RefusedText& text : NUMBER_OVERFLOWS) {
    SCOPED_TRACE(text.what);
    Engine engine;
    try {
      engine.LoadSceneFromText("Game", text.json, "overflow.json");
      ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("overflow.json"), std::string::npos) << e.what();
    }
  }
}

TEST(SceneInputTest, LargeFiniteNumbersStillLoad) {
  Engine engine;
  engine.LoadSceneFromText("Game", R"({"objects": [{"name": "Box", "position": [1e30, -1e30, 0]}]})", "large.json");
  GameObject* box = engine.Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->localPosition.x, 1e30f);
  EXPECT_FLOAT_EQ(box->localPosition.y, -1e30f);
}

}  // namespace
