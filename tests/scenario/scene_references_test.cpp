// After the first frame of the real game scene, every reference a component holds points at something.
#include <set>
#include <string>
#include <vector>

#include "platform/field_json.h"
#include "platform/registry.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

// "Type.field" references that may stay empty after the first frame, and why.
const std::set<std::string> MAY_BE_EMPTY = {
    "GameManager.onlyPlatform",   // the box of a single-box run, made once the run starts
    "Robot.target",               // what the robot swings from, chosen by its first shot
    "Robot.targetBoxCollider",    // likewise
    "Laser.head",                 // found on the laser's first frame, which waits for the run to start
    "Laser.platformLaserTrue",    // the wall platforms' lasers, which only a true/false run makes
    "Laser.platformLaserFalse",
};

void CollectEmpty(const GameObject& object, std::vector<std::string>& empty) {
  for (auto& component : object.Components()) {
    const TypeInfo* type = component->typeInfo;
    if (!type) continue;
    for (const FieldInfo& field : type->fields) {
      if (!field.unsetReferences) continue;
      const std::string name = type->name + "." + field.name;
      if (MAY_BE_EMPTY.count(name)) continue;
      for (int k : field.unsetReferences(*component))
        empty.push_back(object.Path() + ": " + name + (k >= 0 ? "[" + std::to_string(k) + "]" : ""));
    }
  }
  for (const GameObject* child : object.Children()) CollectEmpty(*child, empty);
}

// Every empty reference of every component in the scene, as "path: Type.field".
std::vector<std::string> EmptyReferences(const Engine& engine) {
  std::vector<std::string> empty;
  for (const GameObject* root : engine.Roots()) CollectEmpty(*root, empty);
  return empty;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

class SceneReferencesTest : public GameSceneTest {};

TEST_F(SceneReferencesTest, EveryReferenceOfEveryComponentIsSetAfterTheFirstFrame) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode);
    const std::vector<std::string> empty = EmptyReferences(engine);
    EXPECT_TRUE(empty.empty()) << GameModeName(mode) << ": empty references:" << Listed(empty);
  }
}

// The check itself: a scene whose button lost its target is caught, and named.
TEST_F(SceneReferencesTest, AReferenceLeftOutOfTheSceneIsReported) {
  engine.LoadSceneFromText("Broken", R"({"objects": [
      {"name": "Panel", "children": [
        {"name": "Kept", "components": [{"type": "Button", "target": "Panel", "method": "ClickStart"}]},
        {"name": "Lost", "components": [{"type": "Button", "method": "ClickStart"}]}]}]})",
                           "broken_fixture");
  engine.RunFrame();
  EXPECT_EQ(EmptyReferences(engine), std::vector<std::string>{"Panel/Lost: Button.target"});
}

}  // namespace
}  // namespace game_scene
