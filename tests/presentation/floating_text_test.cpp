// Checks that a points text sits at x = 0, rises on game time, fades and goes away on real time.
#include "presentation/floating_text.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text.h"

namespace {

// Every test spawns copies of one template whose timings come from these constants, then steps the
// engine and looks at height, alpha and lifetime. Frames last a sixtieth of a second, so frame
// counts stand for real time while the time scale changes only the rise. Copies are held through a
// Ref, which turns false once the object is destroyed and so lets a test ask whether the text is
// gone.
constexpr float SPEED_Y = 2;
constexpr float FADE_TIME = 0.5f;
constexpr float DESTROY_TIME = 1;

std::string SceneWithTemplate() {
  return R"({"templates": [{"name": "PointsText", "position": [3, 2, 0], "components": [
             {"type": "Text", "color": [1, 0.5, 0.25, 1]},
             {"type": "FloatingText", "speedY": )" +
         std::to_string(SPEED_Y) + R"(, "fadeTime": )" + std::to_string(FADE_TIME) + R"(, "destroyTime": )" +
         std::to_string(DESTROY_TIME) + "}]}]}";
}

class FloatingTextTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.LoadSceneFromText("Game", SceneWithTemplate(), "floating_text_test");
    // Drops what loading logged, so a test sees only its own messages.
    Log::ClearCaptured();
  }

  // As the robot and the laser do: a copy at the spawner's height, then its text.
  Ref<FloatingText> Spawn(Vector3 at) {
    GameObject* copy = engine.Instantiate(*engine.FindTemplate("PointsText"), at, 0);
    auto* text = copy->GetComponent<FloatingText>();
    text->SetText("+24 points");
    return Ref<FloatingText>(text);
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame();
  }

  Engine engine;
};

TEST_F(FloatingTextTest, ShowsItsMessageAtXZeroWhereverItWasSpawned) {
  for (Vector3 at : {Vector3{-3.2f, 7, -1}, Vector3{0, 1.5f, 0}, Vector3{5, -2, 4}}) {
    SCOPED_TRACE("spawned at x " + std::to_string(at.x) + " y " + std::to_string(at.y));
    Ref<FloatingText> text = Spawn(at);
    // Only the height survives: a spawn at (-3.2, 7, -1) ends up at (0, 7, 0).
    EXPECT_EQ(text->gameObject->Position(), (Vector3{0, at.y, 0}));
    ASSERT_TRUE(text->textMesh);
    EXPECT_EQ(text->textMesh->text, "+24 points");
    EXPECT_EQ(text->textMesh.get(), text->GetComponent<Text>());
  }
}

TEST_F(FloatingTextTest, RisesWithGameTimeButFadesAndLeavesOnRealTime) {
  for (float timeScale : {1.0f, 0.5f, 0.165f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    // At scale 0 the text must hang still and yet fade and vanish on schedule.
    Time::SetTimeScale(timeScale);
    Ref<FloatingText> text = Spawn({4, 7, 0});
    Text& label = *text->textMesh;

    RunFrames(24);  // 0.4 s: not fading yet
    EXPECT_NEAR(text->gameObject->Position().y, 7 + SPEED_Y * timeScale * 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(label.color.a, 1);

    // 45 frames in all. The fade fills the last 0.5 s before destroyTime, so alpha is (1 - 0.75) /
    // 0.5 = 0.5. At scale 0.5 the height is 7 + 2 * 0.5 * 0.75 = 7.75.
    RunFrames(21);  // 0.75 s: halfway through the fade
    EXPECT_NEAR(text->gameObject->Position().y, 7 + SPEED_Y * timeScale * 0.75f, 1e-4);
    EXPECT_NEAR(label.color.a, 0.5f, 1e-3);
    EXPECT_EQ(label.color, (Color{1, 0.5f, 0.25f, label.color.a})) << "the fade must keep the colour";
    EXPECT_FLOAT_EQ(text->gameObject->Position().x, 0);

    // The checks stand at frames 59 and 61. Frame 60 falls on exactly 1 s, where rounding could
    // decide either way.
    RunFrames(14);  // 0.983 s
    ASSERT_TRUE(text);
    RunFrames(2);  // 1.017 s: past destroyTime
    EXPECT_FALSE(text) << "the text must be gone on time whatever the game's speed";
  }
}

TEST_F(FloatingTextTest, ATemplateThatCannotFadeIsReportedAndItsCopiesRemoved) {
  constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float fadeTime;
    float destroyTime;
    bool valid;
  };
  // A template is valid when fadeTime is below destroyTime. Equal times leave no room for a fade,
  // and not-a-number fails because every ordering comparison with it is false.
  for (const Row& row : {Row{0.5f, 1, true}, Row{0, 0.5f, true}, Row{1, 1, false}, Row{1.5f, 1, false},
                         Row{NOT_A_NUMBER, 1, false}}) {
    SCOPED_TRACE("fadeTime " + std::to_string(row.fadeTime) + " destroyTime " +
                 std::to_string(row.destroyTime));
    GameObject* pattern = engine.FindTemplate("PointsText");
    // The template itself is edited, so the copy spawned below starts with this row's times.
    pattern->GetComponent<FloatingText>()->fadeTime = row.fadeTime;
    pattern->GetComponent<FloatingText>()->destroyTime = row.destroyTime;
    EXPECT_EQ(FloatingText::IsValidTemplate(*pattern->GetComponent<FloatingText>()), row.valid);

    Log::ClearCaptured();
    Ref<FloatingText> text = Spawn({1, 1, 0});
    // A rejected copy is already out of the search here, while its Ref is checked only after a
    // frame.
    EXPECT_EQ(Scene::FindObjectOfType<FloatingText>() != nullptr, row.valid);
    EXPECT_EQ(Log::Captured().find("PointsText") != std::string::npos, !row.valid) << Log::Captured();
    engine.RunFrame();
    EXPECT_EQ(static_cast<bool>(text), row.valid);
    EXPECT_NE(engine.FindTemplate("PointsText"), nullptr) << "the template itself stays";
    // A surviving copy would be found by the search in the next row, so it is removed and a frame
    // is run to finish that.
    if (text) Scene::Destroy(text->gameObject);
    engine.RunFrame();
  }
}

}  // namespace
