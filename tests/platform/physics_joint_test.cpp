// The target joint: where a held body settles, how it follows a moved target, and how the fixed step and the
// time scale drive it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics_fixture.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float GRAVITY = 9.81f;

class TargetJointTest : public PhysicsTest {
 protected:
  // A 1 x 1 box held at its centre.
  TargetJoint2D* HeldBody(Vector3 start, Vector2 target, float mass = 2, float frequency = 3, float maxForce = 1000) {
    robot = Object("Robot", start);
    body = AddBody(robot);
    body->mass = mass;
    body->freezeRotation = true;
    AddBox(robot, {1, 1}, false);
    joint = robot->AddComponent<TargetJoint2D>();
    joint->target = target;
    joint->frequency = frequency;
    joint->dampingRatio = 1;
    joint->maxForce = maxForce;
    return joint;
  }
  // Under gravity a spring of stiffness k = m (2 pi f)^2 holds the body m g / k short of its target.
  static float Sag(float frequency) { return GRAVITY / std::pow(2 * PI * frequency, 2.0f); }

  GameObject* robot = nullptr;
  Rigidbody2D* body = nullptr;
  TargetJoint2D* joint = nullptr;
};

TEST_F(TargetJointTest, SettlesOneSagBelowItsTargetAndFollowsAMovedTarget) {
  HeldBody({0.5f, 1, 0}, {0, 0});
  Frames(180);
  EXPECT_NEAR(robot->Position().x, 0, 1e-3);
  EXPECT_NEAR(robot->Position().y, -Sag(3), 2e-3);
  EXPECT_NEAR(body->velocity.y, 0, 1e-2);

  joint->target = {2, 1};
  Frames(15);
  float x = robot->Position().x;
  EXPECT_GT(x, 0.3f) << "the body starts towards the new target";
  EXPECT_LT(x, 2.0f) << "a spring at 3 Hz takes longer than a quarter second";
  Frames(180);
  EXPECT_NEAR(robot->Position().x, 2, 1e-3);
  EXPECT_NEAR(robot->Position().y, 1 - Sag(3), 2e-3);
}

TEST_F(TargetJointTest, RuntimeFrequencyChangeTakesEffect) {
  HeldBody({0, 0, 0}, {0, 0}, 2, 3);
  Frames(180);
  EXPECT_NEAR(robot->Position().y, -Sag(3), 2e-3);
  joint->frequency = 1;
  Frames(300);
  EXPECT_NEAR(robot->Position().y, -Sag(1), 5e-3);
}

// The joint pulls with at most maxForce: a heavier body than that force can carry falls away, which it can only
// do if the body really weighs its mass.
struct MassCase {
  float mass;
  float maxForce;
  bool holds;
};
class TargetJointMass : public TargetJointTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(TargetJointMass, HoldsOnlyWhatItsForceCarries) {
  const MassCase& c = GetParam();
  HeldBody({0, 0, 0}, {0, 0}, c.mass, 3, c.maxForce);
  Frames(120);
  if (c.holds) {
    EXPECT_GT(robot->Position().y, -0.2f);
  } else {
    EXPECT_LT(robot->Position().y, -3.0f);
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, TargetJointMass,
                         ::testing::Values(MassCase{1, 15, true}, MassCase{2, 15, false}, MassCase{4, 50, true},
                                           MassCase{6, 50, false}));

TEST_F(TargetJointTest, DisablingLetsTheBodyFallAndEnablingCatchesItAgain) {
  HeldBody({0, 0, 0}, {0, 0});
  Frames(30);
  joint->enabled = false;
  Frames(30);
  EXPECT_LT(robot->Position().y, -1.0f);
  joint->enabled = true;
  Frames(240);
  EXPECT_NEAR(robot->Position().y, -Sag(3), 2e-3);
}

// Records the body's height after each of `seconds` of game time, sampled every 1/60 s.
std::vector<float> Trajectory(float fixedStep, float seconds, uint64_t& steps) {
  Engine engine;
  engine.AddSubsystem(std::make_unique<PhysicsSystem>(engine));
  Time::SetFixedDeltaTime(fixedStep);
  GameObject* robot = engine.CreateObject("Robot");
  robot->localPosition = {0, 2, 0};
  auto* body = robot->AddComponent<Rigidbody2D>();
  body->freezeRotation = true;
  robot->AddComponent<BoxCollider2D>();
  auto* joint = robot->AddComponent<TargetJoint2D>();
  joint->frequency = 1.5f;
  joint->dampingRatio = 0.5f;
  std::vector<float> heights;
  int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) {
    engine.RunFrame();
    heights.push_back(robot->Position().y);
  }
  steps = engine.Time().physicsSteps;
  return heights;
}

TEST(TargetJointStep, HalvingTheFixedStepDoublesTheStepsAndKeepsTheSwing) {
  uint64_t coarseSteps = 0;
  uint64_t fineSteps = 0;
  std::vector<float> coarse = Trajectory(1.0f / 60, 3, coarseSteps);
  std::vector<float> fine = Trajectory(1.0f / 120, 3, fineSteps);
  EXPECT_EQ(coarseSteps, 180u);
  EXPECT_EQ(fineSteps, 360u);
  float lowest = 2;
  for (size_t i = 0; i < coarse.size(); ++i) {
    // The discrete spring differs by a few hundredths of the 2-unit drop; a step of the wrong length by far more.
    EXPECT_NEAR(coarse[i], fine[i], 0.08f) << "at frame " << i;
    lowest = std::min(lowest, coarse[i]);
  }
  EXPECT_LT(lowest, -0.2f) << "an underdamped spring swings past its target";
}

TEST_F(TargetJointTest, NothingMovesAtTimeScaleZero) {
  robot = Object("Faller", {0, 5, 0});
  body = AddBody(robot);
  AddBox(robot, {1, 1}, false);
  Frames(20);
  Vector3 before = robot->Position();
  Vector2 velocity = body->velocity;
  uint64_t steps = engine.Time().physicsSteps;
  ASSERT_LT(before.y, 5.0f);

  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(engine.Time().physicsSteps, steps);
  EXPECT_EQ(robot->Position().y, before.y);
  EXPECT_EQ(body->velocity.y, velocity.y);

  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_LT(robot->Position().y, before.y);
}

}  // namespace
