// Physics steps per second for a scene like a run, through the physics subsystem and in a bare Box2D world
// holding the same bodies, so the subsystem's own cost shows as the difference.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/physics_system.h"
#include "platform/platform_setup.h"
#include "platform/registry.h"

namespace {

// Runs one scene twice, as engine objects in EngineRun and as raw bodies in BareRun, and reports
// steps per second for each. The part table, start positions and per-step functions feed both, so
// changing one alters both workloads together. Each struct builds its scene in its constructor,
// outside the timed loop; Step then moves the joint target, resizes the torso if burning, advances
// the physics and wraps fallen boxes to the top. EngineRun drives the subsystem directly, so no
// engine frame is timed.
constexpr float STEP = 1.0f / 60.0f;
constexpr int BOXES = 25;
constexpr int SENSORS = 10;
constexpr float BOX_TOP = 9;
constexpr float BOX_BOTTOM = -7;
constexpr float FALL_SPEED = -1.5f;
constexpr float ROBOT_MASS = 2;

// The robot: one body, six parts on children, the torso and head as trigger areas.
struct Part {
  const char* name;
  Vector2 position;
  Vector2 size;
  bool trigger;
};
// The torso must stay first: BareRun keeps the first fixture as its torso and Reshape reads
// PARTS[0]. EngineRun finds it by name instead.
constexpr std::array<Part, 6> PARTS{{{"Torso", {0, 0}, {1, 1.2f}, true},
                                     {"Head", {0, 0.95f}, {0.7f, 0.6f}, true},
                                     {"ArmLeft", {-0.65f, 0.1f}, {0.2f, 0.8f}, false},
                                     {"ArmRight", {0.65f, 0.1f}, {0.2f, 0.8f}, false},
                                     {"LegLeft", {-0.25f, -0.95f}, {0.25f, 0.7f}, false},
                                     {"LegRight", {0.25f, -0.95f}, {0.25f, 0.7f}, false}}};
// The seat's top is at -1.45 and the legs end at -1.3, so the robot starts 0.15 clear of it.
constexpr Vector2 SEAT_POSITION{0, -1.6f};
constexpr Vector2 SEAT_SIZE{1.4f, 0.3f};
constexpr Vector2 BOX_SIZE{1.2f, 0.8f};
constexpr Vector2 SENSOR_SIZE{1, 0.3f};

// Five columns from x = -4 to 4. The 25 rows of 0.64 fill the 16 units between BOX_BOTTOM and
// BOX_TOP, so wrapping keeps the boxes spread out; box 24 starts at (4, 8.36).
Vector2 BoxStart(int i) { return {-4.0f + static_cast<float>(i % 5) * 2, BOX_BOTTOM + 0.64f * static_cast<float>(i)}; }
// The first sensor is the laser, across the robot's torso; the others line the walls and the floor.
Vector2 SensorPosition(int i) {
  return i == 0 ? Vector2{0, -0.4f} : Vector2{i % 2 ? -5.5f : 5.5f, -6.0f + static_cast<float>(i)};
}
// The joint's target drifts as it does while the robot rides a falling box.
Vector2 TargetAt(uint64_t step) { return {0.3f * std::sin(static_cast<float>(step) * 0.05f), 0.2f}; }
// While burning, the torso's height changes every step.
float TorsoScaleAt(uint64_t step) { return 0.6f + 0.3f * std::sin(static_cast<float>(step) * 0.1f); }

class TriggerCounter : public Component {
 public:
  static void Reflect(TypeBuilder<TriggerCounter>&) {}
  void OnTriggerStay2D(BoxCollider2D&) override { ++stays; }
  int stays = 0;
};

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  Log::SetMinimumLevel(LogLevel::Error);
  RegisterPlatformComponents();
  Registry::Get().Add<TriggerCounter>("BenchTriggerCounter");
}

void Report(benchmark::State& state, uint64_t steps) {
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// ---------------------------------------------------------------- through the engine

struct EngineRun {
  Engine engine;
  PhysicsSystem* physics = nullptr;
  GameObject* torso = nullptr;
  TargetJoint2D* joint = nullptr;
  std::vector<GameObject*> boxes;

  GameObject* Make(const char* name, Vector2 at, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->localPosition = {at.x, at.y, 0};
    return o;
  }
  static void Box(GameObject* o, Vector2 size, bool trigger) {
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
  }
  static void Body(GameObject* o, Rigidbody2D::BodyType type) { o->AddComponent<Rigidbody2D>()->bodyType = type; }

  EngineRun() {
    auto system = std::make_unique<PhysicsSystem>(engine);
    // The plain pointer is taken before the move hands ownership to the engine; it is valid as
    // long as the engine keeps the subsystem.
    physics = system.get();
    engine.AddSubsystem(std::move(system));
    GameObject* robot = Make("Robot", {0, 0});
    Body(robot, Rigidbody2D::BodyType::Dynamic);
    robot->GetComponent<Rigidbody2D>()->mass = ROBOT_MASS;
    robot->GetComponent<Rigidbody2D>()->freezeRotation = true;
    robot->AddComponent<TriggerCounter>();
    for (const Part& p : PARTS) Box(Make(p.name, p.position, robot), p.size, p.trigger);
    torso = robot->FindChild("Torso");
    joint = robot->AddComponent<TargetJoint2D>();
    joint->frequency = 1.5f;
    GameObject* seat = Make("Seat", SEAT_POSITION);
    Body(seat, Rigidbody2D::BodyType::Kinematic);
    Box(seat, SEAT_SIZE, false);
    for (int i = 0; i < BOXES; ++i) {
      GameObject* box = Make("Box", BoxStart(i));
      Body(box, Rigidbody2D::BodyType::Kinematic);
      box->GetComponent<Rigidbody2D>()->velocity = {0, FALL_SPEED};
      Box(box, BOX_SIZE, false);
      boxes.push_back(box);
    }
    // Sensors get a collider but no Rigidbody2D; BareRun uses static bodies for them.
    for (int i = 0; i < SENSORS; ++i) Box(Make("Sensor", SensorPosition(i)), SENSOR_SIZE, true);
  }

  // The target and scale change before the two physics calls, matching the order in BareRun::Step.
  void Step(uint64_t step, bool burning) {
    joint->target = TargetAt(step);
    if (burning) torso->localScale.y = TorsoScaleAt(step);
    physics->BeforePhysicsStep();
    physics->PhysicsStep(STEP);
    // A box falls 0.025 a step. Box 0 starts exactly on BOX_BOTTOM, so the first step already
    // sends it to the top.
    for (GameObject* box : boxes)
      if (box->localPosition.y < BOX_BOTTOM) box->localPosition.y = BOX_TOP;
  }
};

void BM_PhysicsSystemRun(benchmark::State& state) {
  Prepare();
  bool burning = state.range(0) != 0;
  EngineRun run;
  uint64_t step = 0;
  // The post-increment starts at step 0 and leaves the number of steps run in step, which the
  // counters below divide by.
  for (auto _ : state) run.Step(step++, burning);
  Report(state, step);
  state.counters["stays/step"] =
      static_cast<double>(run.torso->Parent()->GetComponent<TriggerCounter>()->stays) / static_cast<double>(step);
}
BENCHMARK(BM_PhysicsSystemRun)->ArgName("burning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the same bodies in bare Box2D

struct BareRun {
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* robot = nullptr;
  b2Fixture* torso = nullptr;
  b2MouseJoint* joint = nullptr;
  std::vector<b2Body*> boxes;

  b2Body* Body(b2BodyType type, Vector2 at) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    return world.CreateBody(&def);
  }
  static b2Fixture* Box(b2Body* body, Vector2 size, Vector2 center, bool trigger) {
    b2PolygonShape shape;
    // SetAsBox takes half extents: a 1.2 by 0.8 box passes 0.6 and 0.4.
    shape.SetAsBox(size.x / 2, size.y / 2, b2Vec2(center.x, center.y), 0);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = trigger;
    // With density 1 a dynamic body's mass is the summed area of its fixtures, 2.29 for the
    // robot's six unscaled parts.
    def.density = 1;
    // CreateFixture clones the shape, so the local one may go out of scope.
    return body->CreateFixture(&def);
  }

  BareRun() {
    // Resting bodies would otherwise fall asleep and drop out of the solver, making later steps
    // cheaper.
    world.SetAllowSleeping(false);
    robot = Body(b2_dynamicBody, {0, 0});
    robot->SetFixedRotation(true);
    for (const Part& p : PARTS) {
      // Parts are fixtures on one body, so their positions become shape offsets rather than child
      // objects.
      b2Fixture* f = Box(robot, p.size, p.position, p.trigger);
      if (!torso) torso = f;
    }
    b2Body* ground = Body(b2_staticBody, {0, 0});
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = robot;
    // A mouse joint fixes its anchor on the robot at the target it is created with. Starting at
    // the robot's position anchors it at the body's origin.
    def.target = robot->GetPosition();
    def.maxForce = 1000;
    // Reads the robot's mass, because the static ground has none, so the parts must be attached
    // before this call.
    b2LinearStiffness(def.stiffness, def.damping, 1.5f, 1, ground, robot);
    joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    Box(Body(b2_kinematicBody, SEAT_POSITION), SEAT_SIZE, {0, 0}, false);
    // Box2D makes contacts only where at least one body is dynamic, so the boxes, seat and sensors
    // touch the robot alone and pass through each other.
    for (int i = 0; i < BOXES; ++i) {
      b2Body* box = Body(b2_kinematicBody, BoxStart(i));
      box->SetLinearVelocity(b2Vec2(0, FALL_SPEED));
      Box(box, BOX_SIZE, {0, 0}, false);
      boxes.push_back(box);
    }
    for (int i = 0; i < SENSORS; ++i) Box(Body(b2_staticBody, SensorPosition(i)), SENSOR_SIZE, {0, 0}, true);
  }

  // Swaps in a new torso fixture and stores its pointer, as the old one is destroyed. The scale
  // applies to the original size, so it doesn't build up: step 0 gives a height of 0.72.
  void Reshape(uint64_t step) {
    const Part& p = PARTS[0];
    float scale = TorsoScaleAt(step);
    robot->DestroyFixture(torso);
    torso = Box(robot, {p.size.x, p.size.y * scale}, {p.position.x, p.position.y}, true);
  }

  void Step(uint64_t step, bool burning) {
    Vector2 target = TargetAt(step);
    joint->SetTarget(b2Vec2(target.x, target.y));
    if (burning) Reshape(step);
    // Eight velocity and three position iterations; changing them changes the cost being compared.
    world.Step(STEP, 8, 3);
    for (b2Body* box : boxes)
      if (box->GetPosition().y < BOX_BOTTOM) box->SetTransform(b2Vec2(box->GetPosition().x, BOX_TOP), 0);
  }
};

void BM_BareBox2DRun(benchmark::State& state) {
  bool burning = state.range(0) != 0;
  // b2World holds its stack allocator's buffer inside itself, which makes BareRun large for a
  // local variable.
  auto run = std::make_unique<BareRun>();
  uint64_t step = 0;
  for (auto _ : state) run->Step(step++, burning);
  Report(state, step);
}
BENCHMARK(BM_BareBox2DRun)->ArgName("burning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
