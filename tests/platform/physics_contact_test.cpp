// Trigger contacts: order and counts of enter, stay and exit, who hears them, layers that never touch,
// handlers that destroy or create things, and boxes that follow their object's transform.
#include <gtest/gtest.h>

#include "platform/physics_fixture.h"

namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A trigger 4 wide and 1 high at the origin, on a static body of its own.
  ContactLog* Gate(Vector3 position = {0, 0, 0}) {
    GameObject* gate = Object("Gate", position);
    AddBox(gate, {4, 1}, true);
    return gate->AddComponent<ContactLog>();
  }
};

// Each report of one contact is in its own step: the enter, then a stay in every following step, then the exit.
void ExpectOneUnbrokenContact(const ContactLog& log, const std::string& other) {
  ASSERT_GE(log.entries.size(), 3u) << log.Kinds();
  EXPECT_EQ(log.Kinds(), "E S*" + std::to_string(log.entries.size() - 2) + " X");
  for (size_t i = 1; i < log.entries.size(); ++i)
    EXPECT_EQ(log.entries[i].step, log.entries[i - 1].step + 1) << "report " << i << " of " << log.Kinds();
  for (auto& e : log.entries) EXPECT_EQ(e.other, other);
}

TEST_F(TriggerTest, AFallingBodyEntersStaysEveryStepAndLeavesOnce) {
  ContactLog* gate = Gate();
  GameObject* ball = Object("Ball", {0, 3, 0});
  AddBody(ball);
  AddBox(ball, {0.5f, 0.5f}, false);
  auto* ballLog = ball->AddComponent<ContactLog>();
  Frames(150);
  ASSERT_LT(ball->Position().y, -2.0f) << "the ball has fallen through";
  ExpectOneUnbrokenContact(*gate, "Ball");
  ExpectOneUnbrokenContact(*ballLog, "Gate");
  EXPECT_EQ(gate->entries.front().step, ballLog->entries.front().step);
  EXPECT_EQ(gate->entries.back().step, ballLog->entries.back().step);
}

// A box moving at a known speed through the gate touches it for as many steps as it takes to cross:
// (gate height + box height) / (speed x step), the shapes' thin skins adding a little.
TEST_F(TriggerTest, AContactLastsAsManyStepsAsTheOverlap) {
  GameObject* gate = Object("Gate", {0, 0, 0});
  AddBody(gate, Rigidbody2D::BodyType::Dynamic, 0);  // a sensor needs a dynamic body on one side
  AddBox(gate, {4, 1}, true);
  auto* log = gate->AddComponent<ContactLog>();
  GameObject* box = Object("Box", {0, 2, 0});
  AddBody(box, Rigidbody2D::BodyType::Kinematic)->velocity = {0, -3};
  AddBox(box, {0.5f, 0.5f}, false);
  Frames(120);
  ExpectOneUnbrokenContact(*log, "Box");
  float crossingSteps = (1 + 0.5f) / (3 * STEP);
  EXPECT_GE(log->entries.size(), static_cast<size_t>(crossingSteps) - 1) << log->Kinds();
  EXPECT_LE(log->entries.size(), static_cast<size_t>(crossingSteps) + 3) << log->Kinds();
}

// The robot's colliders sit on children while its component sits on the body's object: both hear the contact,
// once per step each.
TEST_F(TriggerTest, TheBodysObjectHearsItsChildCollidersToo) {
  ContactLog* gate = Gate();
  GameObject* robot = Object("Robot", {0, 3, 0});
  AddBody(robot);
  auto* robotLog = robot->AddComponent<ContactLog>();
  GameObject* torso = Object("Torso", {0, 0, 0}, robot);
  AddBox(torso, {0.5f, 0.5f}, true);
  auto* torsoLog = torso->AddComponent<ContactLog>();
  Frames(150);
  ExpectOneUnbrokenContact(*robotLog, "Gate");
  ExpectOneUnbrokenContact(*torsoLog, "Gate");
  ExpectOneUnbrokenContact(*gate, "Torso");
}

TEST_F(TriggerTest, TwoChildCollidersInOneTriggerAreTwoContacts) {
  Gate();
  GameObject* robot = Object("Robot", {0, 3, 0});
  AddBody(robot);
  auto* robotLog = robot->AddComponent<ContactLog>();
  AddBox(Object("Left", {-0.5f, 0, 0}, robot), {0.4f, 0.4f}, true);
  AddBox(Object("Right", {0.5f, 0, 0}, robot), {0.4f, 0.4f}, true);
  Frames(150);
  EXPECT_EQ(robotLog->Count('E'), 2);
  EXPECT_EQ(robotLog->Count('X'), 2);
  EXPECT_EQ(robotLog->Count('S') % 2, 0) << "both children stay for the same steps";
}

// ---------------------------------------------------------------- layers

struct LayerCase {
  const char* gateLayer;
  const char* ballLayer;
  bool touches;
};
class TriggerLayers : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayers, IgnoredPairsNeverTouch) {
  const LayerCase& c = GetParam();
  std::string scene = R"({"layers": ["Default", "Robot", "Box"],
    "physics": {"ignore": [["Robot", "Box"]]},
    "objects": [
      {"name": "Gate", "layer": ")" + std::string(c.gateLayer) + R"(", "components": [
        {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true}, {"type": "TestContactLog"}]},
      {"name": "Ball", "position": [0, 2], "layer": ")" + std::string(c.ballLayer) + R"(", "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})";
  engine.LoadSceneFromText("Layers", scene, "layers.json");
  Frames(90);
  ASSERT_LT(engine.Find("Ball")->Position().y, -1.0f);
  EXPECT_EQ(engine.Find("Gate")->GetComponent<ContactLog>()->Count('E'), c.touches ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, TriggerLayers,
                         ::testing::Values(LayerCase{"Box", "Robot", false}, LayerCase{"Robot", "Box", false},
                                           LayerCase{"Box", "Box", true}, LayerCase{"Default", "Robot", true},
                                           LayerCase{"Robot", "Robot", true}));

TEST_F(TriggerTest, ChangingALayerStartsAndEndsTheContact) {
  engine.SetLayers({"Default", "Robot", "Box"});
  engine.SetSceneSection("physics", R"({"ignore": [["Robot", "Box"]]})");
  ContactLog* gate = Gate();
  gate->gameObject->layer = engine.LayerFromName("Box");
  GameObject* ball = Object("Ball", {0, 0, 0});
  ball->layer = engine.LayerFromName("Robot");
  AddBody(ball, Rigidbody2D::BodyType::Dynamic, 0);
  AddBox(ball, {0.5f, 0.5f}, false);
  Frames(5);
  EXPECT_EQ(gate->entries.size(), 0u);
  ball->layer = engine.LayerFromName("Default");
  Frames(5);
  EXPECT_EQ(gate->Kinds(), "E S*4");
  ball->layer = engine.LayerFromName("Robot");
  Frames(5);
  EXPECT_EQ(gate->Kinds(), "E S*4 X");
}

// ---------------------------------------------------------------- handlers that change the scene

void SpawnSpark(Engine& engine, Vector3 at) {
  GameObject* spark = engine.CreateObject("Spark");
  spark->localPosition = at;
  spark->AddComponent<Rigidbody2D>();
  spark->AddComponent<BoxCollider2D>()->size = {0.1f, 0.1f};
}

struct ReactionCase {
  const char* name;
  std::function<void(ContactLog& ballLog, Engine& engine)> onEnter;
  bool ballRemains;
};
class TriggerReactions : public TriggerTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(TriggerReactions, TheOtherSideHearsItsExitAndNothingBreaks) {
  const ReactionCase& c = GetParam();
  ContactLog* gate = Gate();
  GameObject* ball = Object("Ball", {0, 3, 0});
  AddBody(ball);
  AddBox(ball, {0.5f, 0.5f}, false);
  auto* ballLog = ball->AddComponent<ContactLog>();
  ObjectRef ballRef(ball);
  Engine* e = &engine;
  ballLog->react = [&c, e](ContactLog& log, char kind) {
    if (kind == 'E') c.onEnter(log, *e);
  };
  // The gate's exit may come while the ball is being freed; new colliders made then must not upset the removal.
  gate->react = [e](ContactLog&, char kind) {
    if (kind == 'X') SpawnSpark(*e, {20, 0, 0});
  };
  Frames(150);
  EXPECT_EQ(gate->Count('E'), 1) << gate->Kinds();
  EXPECT_EQ(gate->Count('X'), 1) << gate->Kinds();
  EXPECT_EQ(gate->entries.back().kind, 'X');
  EXPECT_EQ(static_cast<bool>(ballRef), c.ballRemains);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerReactions,
    ::testing::Values(
        ReactionCase{"DestroysItself", [](ContactLog& log, Engine& e) { e.Destroy(log.gameObject); }, false},
        ReactionCase{"DeactivatesItself", [](ContactLog& log, Engine&) { log.gameObject->SetActive(false); }, true},
        ReactionCase{"DisablesItsCollider",
                     [](ContactLog& log, Engine&) { log.GetComponent<BoxCollider2D>()->enabled = false; }, true},
        ReactionCase{"SpawnsABody",
                     [](ContactLog& log, Engine& e) { SpawnSpark(e, log.gameObject->Position() + Vector3{10, 0, 0}); },
                     true}),
    [](const ::testing::TestParamInfo<ReactionCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DestroyingTheTriggerInsideItsOwnReportEndsTheContactForTheOtherSide) {
  ContactLog* gate = Gate();
  gate->react = [this](ContactLog& log, char kind) {
    if (kind == 'S') engine.Destroy(log.gameObject);
  };
  GameObject* ball = Object("Ball", {0, 3, 0});
  AddBody(ball);
  AddBox(ball, {0.5f, 0.5f}, false);
  auto* ballLog = ball->AddComponent<ContactLog>();
  Frames(150);
  EXPECT_EQ(ballLog->Kinds(), "E S X");
  EXPECT_EQ(engine.Find("Gate"), nullptr);
}

// ---------------------------------------------------------------- boxes follow their objects

TEST_F(TriggerTest, AShortenedBoxNoLongerReachesATriggerBelowIt) {
  // The torso hangs from its top at the body's origin and reaches down to y = -2; the laser's top is at -1.9.
  GameObject* robot = Object("Robot", {0, 0, 0});
  AddBody(robot, Rigidbody2D::BodyType::Dynamic, 0);
  GameObject* torso = Object("Torso", {0, 0, 0}, robot);
  AddBox(torso, {1, 2}, true, {0, -1});
  auto* torsoLog = torso->AddComponent<ContactLog>();
  GameObject* laser = Object("Laser", {0, -2.2f, 0});
  AddBox(laser, {4, 0.6f}, true);
  Frames(3);
  EXPECT_EQ(torsoLog->Kinds(), "E S*2");
  torso->localScale.y = 0.98f;
  Frames(1);
  EXPECT_EQ(torsoLog->Kinds(), "E S*3") << "a box reshaped while still touching stays in the contact";
  torso->localScale.y = 0.5f;
  Frames(3);
  EXPECT_EQ(torsoLog->Kinds(), "E S*3 X");
  torso->localScale.y = 0.97f;
  Frames(2);
  EXPECT_EQ(torsoLog->Kinds(), "E S*3 X E S");
  EXPECT_NEAR(robot->Position().y, 0, 1e-4) << "reshaping does not move the body";
}

// A child's box is placed through the body object's turn and scale; each case has one trigger where the box
// should be and one where a wrong transform would put it.
struct PlacementCase {
  const char* name;
  float bodyRotation;
  Vector3 bodyScale;
  float childRotation;
  Vector2 offset;
  Vector2 expected;
  Vector2 wrong;
};
class ChildBoxPlacement : public TriggerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ChildBoxPlacement, TouchesTheTriggerWhereItsObjectIs) {
  const PlacementCase& c = GetParam();
  GameObject* body = Object("Body", {0, 0, 0});
  body->localRotation = c.bodyRotation;
  body->localScale = c.bodyScale;
  AddBody(body, Rigidbody2D::BodyType::Dynamic, 0);
  GameObject* part = Object("Part", {2, 0, 0}, body);
  part->localRotation = c.childRotation;
  AddBox(part, {0.2f, 0.2f}, false, c.offset);
  GameObject* right = Object("Right", {c.expected.x, c.expected.y, 0});
  AddBox(right, {0.2f, 0.2f}, true);
  auto* rightLog = right->AddComponent<ContactLog>();
  GameObject* wrong = Object("Wrong", {c.wrong.x, c.wrong.y, 0});
  AddBox(wrong, {0.2f, 0.2f}, true);
  auto* wrongLog = wrong->AddComponent<ContactLog>();
  Frames(2);
  EXPECT_EQ(rightLog->Kinds(), "E S");
  EXPECT_EQ(wrongLog->Kinds(), "");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildBoxPlacement,
    ::testing::Values(PlacementCase{"Plain", 0, {1, 1, 1}, 0, {0, 0}, {2, 0}, {0, 2}},
                      PlacementCase{"BodyTurned", 90, {1, 1, 1}, 0, {0, 0}, {0, 2}, {2, 0}},
                      PlacementCase{"BodyScaled", 0, {2, 1, 1}, 0, {0, 0}, {4, 0}, {2, 0}},
                      PlacementCase{"BodyTurnedAndScaled", 90, {2, 1, 1}, 0, {0, 0}, {0, 4}, {4, 0}},
                      PlacementCase{"OffsetTurnedWithChild", 0, {1, 1, 1}, 90, {1, 0}, {2, 1}, {3, 0}},
                      PlacementCase{"OffsetScaledWithBody", 0, {3, 1, 1}, 0, {1, 0}, {9, 0}, {7, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ATemplateNeverGetsABodyButItsCopiesDo) {
  GameObject* prototype = Object("Crate", {0, 5, 0});
  AddBody(prototype);
  AddBox(prototype, {1, 1}, false);
  engine.MarkTemplate(*prototype);
  GameObject* copy = engine.Instantiate(*prototype, {3, 5, 0}, 0);
  Frames(30);
  EXPECT_EQ(prototype->Position().y, 5.0f);
  EXPECT_LT(copy->Position().y, 4.5f);
}

}  // namespace
