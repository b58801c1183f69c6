// Checks that the ghost takes each snapshot's pose exactly, keeps the right scales and wears sprites.
#include "presentation/blur_effect.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/sprite_renderer.h"

namespace {

// The scene holds a ghost with six named parts below a transformed robot, and the tests drive it
// through SetEffectTransformations and SetSprite. Poses are given and checked in world terms,
// while scales are local and reach only the torso and the last two arms. The order of these names
// is the organ index used by the arrays, by Part and by SetSprite, so it has to match the ghost's
// own order.
constexpr const char* PART_NAMES[BlurEffect::ORGAN_COUNT] = {"Torso", "Head", "Arm1", "Arm2", "Arm3", "Arm4"};

// The ghost under a moved, turned and scaled robot, so world and local terms differ everywhere.
std::string RobotScene() {
  std::string parts;
  for (const char* name : PART_NAMES) {
    // A comma goes before each part but the first, which keeps the list valid JSON.
    if (!parts.empty()) parts += ",";
    parts += std::string(R"({"name": ")") + name + R"(", "position": [0.1, 0.2], "scale": [0.9, 0.8],
               "components": [{"type": "SpriteRenderer", "sprite": "robot_part#0"}]})";
  }
  return R"({"objects": [{"name": "Robot", "position": [1, 2], "rotation": 30, "scale": [1.5, 1.5],
             "children": [{"name": "Effect", "position": [0.5, -0.25], "rotation": -10,
                           "components": [{"type": "BlurEffect"}], "children": [)" +
         parts + "]}]}]}";
}

class BlurEffectTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.LoadSceneFromText("Game", RobotScene(), "blur_effect_test");
    ghost = Scene::FindObjectOfType<BlurEffect>();
    // A fatal failure in SetUp skips the test body, so no test runs with a null ghost.
    ASSERT_NE(ghost, nullptr);
  }

  GameObject& Part(int organ) const { return *Scene::Find(std::string("Robot/Effect/") + PART_NAMES[organ]); }

  std::array<Sprite, BlurEffect::ORGAN_COUNT> Sprites() const {
    std::array<Sprite, BlurEffect::ORGAN_COUNT> out;
    for (int k = 0; k < BlurEffect::ORGAN_COUNT; ++k) out[k] = Part(k).GetComponent<SpriteRenderer>()->sprite;
    return out;
  }

  static void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
  }

  Engine engine;
  BlurEffect* ghost = nullptr;
};

TEST_F(BlurEffectTest, EachSnapshotPutsEveryPartExactlyIntoItsPose) {
  const std::array<Vector3, 3> keptScales{Part(1).localScale, Part(2).localScale, Part(3).localScale};
  // The snapshots hit the same ghost one after another, so each has to replace the last pose
  // rather than add to it.
  for (float shift : {0.0f, 2.5f, -7.0f}) {
    SCOPED_TRACE("snapshot shifted by " + std::to_string(shift));
    std::array<Vector3, 6> positions;
    std::array<Vector3, 6> rotations;
    for (int k = 0; k < 6; ++k) {
      positions[k] = {shift + 0.7f * k, 3 - 0.4f * k, -0.5f * k};
      rotations[k] = {0, 0, shift * 10 - 40 + 25.0f * k};
    }
    // The torso's height follows the shift: 0.5 at 0, 0.625 at 2.5 and 0.15 at -7. A scale left
    // over from the previous snapshot would be noticed.
    const std::array<Vector3, 3> scales{Vector3{1, 0.5f + shift / 20, 1}, Vector3{1, 0.3f, 1},
                                        Vector3{1, 0.6f, 1}};
    ghost->SetEffectTransformations(positions, rotations, scales);
    for (int k = 0; k < 6; ++k) {
      ExpectNear(Part(k).Position(), positions[k], PART_NAMES[k]);
      // Angles are compared by their signed difference, so -110 and 250 count as the same
      // direction.
      EXPECT_NEAR(SignedAngle(Part(k).Rotation() - rotations[k].z), 0, 1e-3) << PART_NAMES[k];
    }
    EXPECT_EQ(Part(0).localScale, scales[0]);
    // Three scales serve six parts: entries 0, 1 and 2 go to parts 0, 4 and 5.
    EXPECT_EQ(Part(4).localScale, scales[1]);
    EXPECT_EQ(Part(5).localScale, scales[2]);
    EXPECT_EQ(Part(1).localScale, keptScales[0]) << "the head keeps its scale";
    EXPECT_EQ(Part(2).localScale, keptScales[1]) << "arm 1 keeps its scale";
    EXPECT_EQ(Part(3).localScale, keptScales[2]) << "arm 2 keeps its scale";
  }
}

TEST_F(BlurEffectTest, AHiddenGhostStillTakesSnapshots) {
  Scene::Find("Robot/Effect")->SetActive(false);
  std::array<Vector3, 6> positions;
  positions.fill({4, 5, 0});
  ghost->SetEffectTransformations(positions, {}, {Vector3{1, 1, 1}, Vector3{1, 1, 1}, Vector3{1, 1, 1}});
  // Reached by a relative path from the robot, which stays active, because Effect itself is now
  // switched off.
  GameObject* torso = Scene::Find("Robot")->FindChild("Effect/Torso");
  ExpectNear(torso->Position(), {4, 5, 0}, "torso");
  EXPECT_FALSE(torso->ActiveInHierarchy());
}

TEST_F(BlurEffectTest, SetSpriteDressesTheNamedPartAndIgnoresOtherIndexes) {
  for (int organ = 0; organ < BlurEffect::ORGAN_COUNT; ++organ) {
    // All six sprites are compared after each call, so dressing a neighbour by mistake fails as
    // well. The numbers run from 1 to 6 and differ from the starting 0.
    std::array<Sprite, BlurEffect::ORGAN_COUNT> expected = Sprites();
    expected[organ] = {"robot_part#" + std::to_string(organ + 1)};
    ghost->SetSprite(organ, expected[organ]);
    EXPECT_EQ(Sprites(), expected) << "organ " << organ;
  }
  const auto before = Sprites();
  // -1 and 6 are the nearest indexes outside the valid 0 to 5.
  for (int bad : {-1, 6, 7, 100}) {
    ghost->SetSprite(bad, {"robot_part#9"});
    EXPECT_EQ(Sprites(), before) << "index " << bad;
  }
}

}  // namespace
