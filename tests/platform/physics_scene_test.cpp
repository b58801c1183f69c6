// Bad physics data: scene files that are refused at load, and values the game writes at runtime that are refused
// with a log line while the simulation carries on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/physics_fixture.h"

namespace {

// Feeds bad physics values to the engine in two ways and checks the answer. Scene texts put
// together by SceneWith go through LoadError, which turns a SceneError into the message the cases
// search for the faulty place. The runtime tests share a falling ball, overwrite one of its fields
// between frames, run on, and then look at the captured log as well as the ball, since a bad write
// is answered when a frame runs. Contact tests first hold the ball in a trigger gate, so that
// losing its box shows up in the gate's log.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Both arguments are spliced in as raw JSON. physics must be empty or a whole entry that ends in a
// comma, because "objects" follows it directly; torsoCollider may hold several components
// separated by commas. The collider sits on a child, so messages give the path Robot/Torso.
std::string SceneWith(const std::string& physics, const std::string& torsoCollider) {
  return R"({"layers": ["Default", "Robot", "Box"], )" + physics + R"("objects": [
    {"name": "Robot", "layer": "Robot", "components": [{"type": "Rigidbody2D"}],
     "children": [{"name": "Torso", "components": [)" + torsoCollider + R"(]}]}]})";
}

// Loads the scene and returns the refusal's message, or "" when it loaded.
std::string LoadError(Engine& engine, const std::string& scene) {
  // Another type of exception is not caught here and fails the calling test, so a message returned
  // from here always comes from a SceneError.
  try {
    engine.LoadSceneFromText("Game", scene, "scenes/broken.json");
  } catch (const SceneError& e) {
    return e.what();
  }
  return "";
}

// physics and collider are passed to SceneWith as they are. name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct RefusedCase {
  const char* name;
  std::string physics;
  std::string collider;
  std::vector<std::string> named;  // what the message must name
};
class RefusedScene : public PhysicsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedScene, NamesWhatIsWrong) {
  const RefusedCase& c = GetParam();
  std::string message = LoadError(engine, SceneWith(c.physics, c.collider));
  ASSERT_FALSE(message.empty()) << "the scene loaded";
  for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
}

// A box with a real area, so a case that uses it can be refused only for the fault it adds itself.
const std::string BOX = R"({"type": "BoxCollider2D", "size": [1, 2]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedScene,
    ::testing::Values(
        RefusedCase{"ZeroWidth", "", R"({"type": "BoxCollider2D", "size": [0, 2]})",
                    {"Game", "Robot/Torso", "BoxCollider2D.size", "[0, 2]"}},
        RefusedCase{"NegativeHeight", "", R"({"type": "BoxCollider2D", "size": [1, -2]})",
                    {"Robot/Torso", "BoxCollider2D.size"}},
        RefusedCase{"UnknownLayerToIgnore", R"("physics": {"ignore": [["Robot", "Boxes"]]}, )", BOX,
                    {"Game", "physics", "ignore", "\"Boxes\""}},
        RefusedCase{"MalformedPair", R"("physics": {"ignore": [["Robot"]]}, )", BOX, {"physics", "ignore"}},
        RefusedCase{"BadGravity", R"("physics": {"gravity": [0]}, )", BOX, {"physics", "gravity"}},
        RefusedCase{"UnknownEntry", R"("physics": {"gravty": [0, -9.81]}, )", BOX, {"physics", "\"gravty\""}},
        RefusedCase{"MasslessBody", "",
                    BOX + R"(, {"type": "Rigidbody2D", "mass": 0})", {"Robot/Torso", "Rigidbody2D.mass"}},
        RefusedCase{"NegativeJointForce", "",
                    BOX + R"(, {"type": "TargetJoint2D", "maxForce": -1})", {"Robot/Torso", "TargetJoint2D.maxForce"}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// With the usual downward gravity the same 30 frames would take the robot below its start, so a
// rise above 1 shows that the section was used.
TEST_F(PhysicsTest, TheSceneSectionSetsGravity) {
  ASSERT_EQ(LoadError(engine, SceneWith(R"("physics": {"gravity": [0, 9.81]}, )", BOX)), "");
  GameObject* robot = engine.Find("Robot");
  Frames(30);
  EXPECT_GT(robot->Position().y, 1.0f) << "gravity points up in this scene";
}

// ---------------------------------------------------------------- runtime refusals

class RuntimeRefusal : public PhysicsTest {
 protected:
  // The log is emptied first so that a test finds its own lines. Ten frames of falling give the
  // ball a speed and height other than its starting ones, which a refused write can then fall back
  // on.
  RuntimeRefusal() {
    Log::ClearCaptured();
    ball = Object("Ball", {0, 10, 0});
    body = AddBody(ball);
    box = AddBox(ball, {1, 1}, false);
    Frames(10);
  }
  // Stops the ball inside a trigger gate and lets it be seen there; the gate's log of the ball's contacts.
  ContactLog* HoldTheBallInAGate() {
    // The gate is placed where the ball is now, and both gravity and speed are taken away;
    // otherwise the ball would fall out again and log an exit that no test caused. Two frames give
    // "E S".
    GameObject* gate = Object("Gate", ball->Position());
    AddBox(gate, {4, 1}, true);
    auto* log = gate->AddComponent<ContactLog>();
    body->gravityScale = 0;
    body->velocity = {};
    Frames(2);
    return log;
  }
  GameObject* ball;
  Rigidbody2D* body;
  BoxCollider2D* box;
};

// The y part written here, 1, is finite, yet the whole vector is refused: the expected speed is
// good.y less one step of gravity, not 1 less that step.
TEST_F(RuntimeRefusal, ANonFiniteVelocityKeepsTheLastGoodOne) {
  Vector2 good = body->velocity;
  body->velocity = {NOT_A_NUMBER, 1};
  Frames(1);
  EXPECT_NE(Log::Captured().find("Ball: Rigidbody2D.velocity refused"), std::string::npos) << Log::Captured();
  EXPECT_TRUE(std::isfinite(ball->Position().x));
  EXPECT_NEAR(body->velocity.y, good.y - 9.81f * STEP, 1e-3) << "the fall carries on from the last good speed";
}

// The two bounds allow for one frame's fall from the restored height: lower than before, but by
// less than 0.1.
TEST_F(RuntimeRefusal, ANonFinitePositionKeepsTheLastGoodOne) {
  float good = ball->Position().y;
  ball->localPosition.y = std::numeric_limits<float>::infinity();
  Frames(1);
  EXPECT_NE(Log::Captured().find("Ball: position or rotation refused"), std::string::npos) << Log::Captured();
  EXPECT_LT(ball->Position().y, good);
  EXPECT_GT(ball->Position().y, good - 0.1f);
}

// The first 60 frames make {0, 10} a target that was accepted and reached. After the refusal the
// field itself reads 10 again, and the ball is still held there.
TEST_F(RuntimeRefusal, ANonFiniteJointTargetKeepsTheLastGoodOne) {
  auto* joint = ball->AddComponent<TargetJoint2D>();
  joint->target = {0, 10};
  Frames(60);
  joint->target = {0, NOT_A_NUMBER};
  Frames(60);
  EXPECT_NE(Log::Captured().find("TargetJoint2D.target refused"), std::string::npos) << Log::Captured();
  EXPECT_EQ(joint->target.y, 10);
  EXPECT_NEAR(ball->Position().y, 10, 0.1f);
}

// Two frames without the box add a single X, so the exit is reported once and not repeated; the
// next valid size counts as a new entry.
TEST_F(RuntimeRefusal, ABoxWithoutAreaIsLeftOutUntilItHasOneAgain) {
  ContactLog* log = HoldTheBallInAGate();
  ASSERT_EQ(log->Kinds(), "E S");
  box->size = {1, 0};
  Frames(2);
  EXPECT_EQ(log->Kinds(), "E S X");
  EXPECT_NE(Log::Captured().find("Ball: box left out: BoxCollider2D.size"), std::string::npos) << Log::Captured();
  box->size = {1, 1};
  Frames(1);
  EXPECT_EQ(log->Kinds(), "E S X E");
}

// A part the game shrinks away (the robot's burnt torso) is no fault: its box goes without a log line.
TEST_F(RuntimeRefusal, AnObjectShrunkToNothingLosesItsBoxQuietlyAndGetsItBackWhenItGrows) {
  // Here the box's size stays valid and the scale takes its area away, which is why a warning
  // would be wrong. Half the old scale is enough to bring the box back.
  ContactLog* log = HoldTheBallInAGate();
  ASSERT_EQ(log->Kinds(), "E S");
  ball->localScale.y = 0;
  Frames(2);
  EXPECT_EQ(log->Kinds(), "E S X");
  EXPECT_EQ(Log::Captured().find("[warning]"), std::string::npos) << Log::Captured();
  ball->localScale.y = 0.5f;
  Frames(1);
  EXPECT_EQ(log->Kinds(), "E S X E");
}

// The crate is inactive while its size is set, so the bad value is already there when the box
// first comes into use.
TEST_F(RuntimeRefusal, AnInstantiatedBadBoxIsLoggedNotThrown) {
  GameObject* crate = Object("Crate", {3, 0, 0});
  crate->SetActive(false);
  crate->AddComponent<BoxCollider2D>()->size = {-1, 1};
  crate->SetActive(true);
  Frames(1);
  EXPECT_NE(Log::Captured().find("Crate: box left out"), std::string::npos) << Log::Captured();
}


// This joint never had an accepted maxForce, so there is no last good value to return to; a newly
// made TargetJoint2D supplies the expected one.
TEST_F(RuntimeRefusal, ARefusedFirstValueFallsBackToTheDeclaredDefault) {
  GameObject* hook = Object("Hook", {3, 5, 0});
  hook->SetActive(false);
  AddBody(hook);
  auto* joint = hook->AddComponent<TargetJoint2D>();
  joint->target = {3, 5};
  joint->maxForce = -1;
  hook->SetActive(true);
  Frames(60);
  EXPECT_NE(Log::Captured().find("Hook: TargetJoint2D.maxForce refused"), std::string::npos) << Log::Captured();
  EXPECT_EQ(joint->maxForce, TargetJoint2D().maxForce);
  EXPECT_NEAR(hook->Position().y, 5, 0.1f) << "the joint still holds the body up";
}

// The keeper's pointer is used across the second load because DontDestroyOnLoad keeps the object,
// while the robot is looked up again since that load makes a new one. The check on fallen proves
// that the keeper was already simulated in the first world.
TEST_F(PhysicsTest, ASceneLoadStartsAFreshWorldAndAKeptBodyCarriesOn) {
  ASSERT_EQ(LoadError(engine, SceneWith("", BOX)), "");
  GameObject* keeper = Object("Keeper", {5, 0, 0});
  AddBody(keeper);
  AddBox(keeper, {1, 1}, false);
  engine.DontDestroyOnLoad(keeper);
  Frames(10);
  float fallen = keeper->Position().y;
  ASSERT_LT(fallen, -0.05f);

  ASSERT_EQ(LoadError(engine, SceneWith(R"("physics": {"gravity": [0, 9.81]}, )", BOX)), "");
  Frames(60);
  EXPECT_GT(keeper->Position().y, fallen + 1) << "the kept body falls up under the new scene's gravity";
  EXPECT_GT(engine.Find("Robot")->Position().y, 1.0f);
}


// Nothing in this scene has a body, so the load itself succeeds despite the unknown layer. The
// section is refused during the first frame instead, which asks the engine to quit with code 1.
TEST_F(PhysicsTest, ABadSectionInASceneWithoutBodiesStillStopsTheGame) {
  Log::ClearCaptured();
  std::string scene = R"({"layers": ["Default", "Robot"], "physics": {"ignore": [["Robot", "Boxes"]]},
                          "objects": [{"name": "Nothing"}]})";
  ASSERT_EQ(LoadError(engine, scene), "");
  engine.RunFrame();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.ExitCode(), 1);
  EXPECT_NE(Log::Captured().find("Game: physics: ignore: unknown layer \"Boxes\""), std::string::npos)
      << Log::Captured();
}

// The components exist before PhysicsSystem is added, so it has to pick up bodies that are already
// there.
TEST(PhysicsLateInstall, BodiesMadeBeforeTheSubsystemStillFall) {
  Engine engine;
  GameObject* ball = engine.CreateObject("Ball");
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<BoxCollider2D>();
  engine.AddSubsystem(std::make_unique<PhysicsSystem>(engine));
  for (int i = 0; i < 30; ++i) engine.RunFrame();
  EXPECT_LT(ball->Position().y, -0.5f);
}

}  // namespace
