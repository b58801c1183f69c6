// Box2D world upkeep: bodies, fixtures and joints made, moved, reshaped and removed to match the scene.
#include "platform/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_contacts.h"

namespace {

// Keeps a Box2D world matched to the scene's physics components. Each registered component has a
// record that ties it to its Box2D counterpart; BeforePhysicsStep makes or removes bodies and
// fixtures, and PhysicsStep pushes the game's changes in, steps, pulls the results out and reports
// trigger contacts. A record's applied values are the last ones both sides agreed on, so a
// difference means the game wrote to the field. The world owns the Box2D objects and the records
// only borrow them, so those pointers must be cleared whenever their targets are destroyed.
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979f;
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Allowed difference per number, in world units or degrees. Rounding in a recomputed box stays
// below it, so the fixture and its contacts are not remade for nothing.
constexpr float RESHAPE_TOLERANCE = 1e-5f;
// Box2D needs area to weigh a box; a thinner one (a torso burnt away) touches nothing.
constexpr float MIN_HALF_EXTENT = 0.5f * b2_linearSlop;
// An object scaled to nothing is something the game shrinks away on purpose (a burnt torso), not a fault.
constexpr const char* SHRUNK_AWAY = "its object's scale leaves no area";

// An object made in code and then marked as a template was awake for a moment: it still gets no body.
bool Live(const Component& c) {
  const GameObject& o = *c.gameObject;
  return c.enabled && o.ActiveInHierarchy() && !o.IsBeingDestroyed() && !o.IsTemplate();
}
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Exact on purpose: the smallest write by the game counts as a change. A NaN equals nothing,
// itself included, so it always fails SameSettings and reaches Guard.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
bool Near(float a, float b) { return std::fabs(a - b) <= RESHAPE_TOLERANCE; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

// Keeps the component's values as Box2D now has them: a plain copy, as every step does it for every body.
template <class T>
void Remember(const T& live, T& applied) {
  applied = live;
}

// Counter-clockwise: (1, 0) turned by 90 degrees becomes (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * DEG_TO_RAD);
  float s = std::sin(degrees * DEG_TO_RAD);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Every reflected field of a body alike (keep in step with Rigidbody2D::Reflect): values left as Box2D has
// them need no second look at their rules.
bool SameSettings(const Rigidbody2D& a, const Rigidbody2D& b) {
  return a.bodyType == b.bodyType && Same(a.velocity, b.velocity) && a.angularVelocity == b.angularVelocity &&
         a.mass == b.mass && a.gravityScale == b.gravityScale && a.linearDrag == b.linearDrag &&
         a.angularDrag == b.angularDrag && a.freezeRotation == b.freezeRotation;
}

b2BodyType ToB2(Rigidbody2D::BodyType type) {
  switch (type) {
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    case Rigidbody2D::BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

// An object's place in the frame of a body's object: world-unit offset, degrees, and its full scale.
struct Frame {
  Vector2 position;
  float rotation = 0;
  Vector2 scale{1, 1};
};

// Composed from local transforms, not from world differences, so a body turning does not jitter its fixtures.
Frame RelativeFrame(const GameObject& object, const GameObject& top) {
  // The top contributes its scale but no offset or turn, because a Box2D body carries position and
  // angle but no scale. With the top scaled by 2, a child at (1, 0) turned 90 degrees lies at (2,
  // 0); its own child at (1, 0), with unit scales below the top, lies at (2, 2).
  if (&object == &top || !object.Parent()) {
    Vector3 s = object.LossyScale();
    return {{0, 0}, 0, {s.x, s.y}};
  }
  Frame p = RelativeFrame(*object.Parent(), top);
  Vector2 step{p.scale.x * object.localPosition.x, p.scale.y * object.localPosition.y};
  Vector2 turned = Rotate(step, p.rotation);
  return {{p.position.x + turned.x, p.position.y + turned.y},
          p.rotation + object.localRotation,
          {p.scale.x * object.localScale.x, p.scale.y * object.localScale.y}};
}

int Depth(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// The pointers stay good while new records are added, since the list holds each record through its
// own allocation. They end when the record is erased.
template <class Record>
std::vector<Record*> RecordsOf(const std::vector<std::unique_ptr<Record>>& records, const GameObject& object) {
  std::vector<Record*> out;
  for (auto& r : records)
    if (r->object == &object) out.push_back(r.get());
  return out;
}

std::string Numbers(Vector2 v) {
  char text[64];
  snprintf(text, sizeof text, "[%g, %g]", v.x, v.y);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- the components' way in

void Rigidbody2D::Awake() {
  // Without a physics subsystem the component stays inert; ScanExistingComponents can still pick
  // it up later.
  if (auto* physics = Engine::Current().GetSubsystem<PhysicsSystem>()) physics->Register(*this);
}
void BoxCollider2D::Awake() {
  if (auto* physics = Engine::Current().GetSubsystem<PhysicsSystem>()) physics->Register(*this);
}
void TargetJoint2D::Awake() {
  if (auto* physics = Engine::Current().GetSubsystem<PhysicsSystem>()) physics->Register(*this);
}

// ---------------------------------------------------------------- world and configuration

PhysicsSystem::PhysicsSystem(Engine& e)
    : engine(e), recorder(std::make_unique<ContactRecorder>(events)), filter(std::make_unique<LayerFilter>(config)) {}

// The world holds raw pointers to the recorder and the filter, so it goes before any member is
// destroyed.
PhysicsSystem::~PhysicsSystem() { world.reset(); }

bool PhysicsSystem::Config::Touch(int layerA, int layerB) const {
  // A layer outside the matrix touches everything, which also keeps the index below in range.
  if (layerA < 0 || layerB < 0 || layerA >= layerCount || layerB >= layerCount) return true;
  return !ignored[static_cast<size_t>(layerA * layerCount + layerB)];
}

// The output is overwritten even when a problem is returned, so a caller that carries on must
// reset it.
std::string PhysicsSystem::SectionProblem(Config& parsed) const {
  std::string problem = ParseConfig(engine.SceneSection("physics"), engine.Layers(), parsed);
  return problem.empty() ? problem : engine.SceneName() + ": physics: " + problem;
}

// Called while a scene loads, so a bad section fails the load itself rather than the first step.
// It parses into a throwaway Config and leaves the one the layer filter reads alone.
void PhysicsSystem::RefuseBadSection() const {
  Config parsed;
  std::string problem = SectionProblem(parsed);
  if (!problem.empty()) throw SceneError(problem);
}

// The world is made at the first step after a load, when the scene's section is final.
void PhysicsSystem::EnsureWorld() {
  if (world) return;
  // Parsed straight into the member, because the layer filter keeps a reference to it.
  std::string problem = SectionProblem(config);
  if (!problem.empty()) {
    LOG_ERROR(LogCategory::Physics, "%s", problem.c_str());
    engine.RequestQuit(1);
    // The failed parse may have filled in part of the section. The current step still needs a
    // world, so it gets one with default settings.
    config = Config{};
  }
  world = std::make_unique<b2World>(ToB2(config.gravity));
  // A teleported box or a new sensor must still meet a body at rest, so nothing sleeps.
  world->SetAllowSleeping(false);
  world->SetContactListener(recorder.get());
  world->SetContactFilter(filter.get());
  // A default body is static and has no fixtures: it touches nothing and serves as the fixed side
  // of every target joint.
  b2BodyDef groundDef;
  ground = world->CreateBody(&groundDef);
}

// Destroying the world frees its bodies, fixtures and joints at once, so every record forgets its
// pointers first. The records themselves stay registered, and the next step makes their Box2D
// objects again if their components are still live. Open contact pairs are dropped without exit
// reports.
void PhysicsSystem::DestroyWorld() {
  for (auto& j : joints) {
    j->joint = nullptr;
    j->body = nullptr;
  }
  for (auto& c : colliders) {
    c->fixture = nullptr;
    c->ownBody = nullptr;
    c->owner = nullptr;
  }
  for (auto& b : bodies) b->body = nullptr;
  world.reset();
  ground = nullptr;
  events.clear();
  pairs.clear();
}

// Ends the strict period that BeforeSceneUnload starts. Within it a broken field throws a
// SceneError; afterwards it is logged and put right, so a bad value set during play does not stop
// the game.
void PhysicsSystem::BeginFrame() { sceneLoading = false; }

void PhysicsSystem::BeforeSceneUnload() {
  sceneLoading = true;
  DestroyWorld();
}

// Catches components that were awake before this subsystem could register them. Register ignores
// one it already knows, so overlap with Awake does no harm.
void PhysicsSystem::ScanExistingComponents() {
  scanned = true;
  for (auto* c : engine.FindObjectsOfType<Rigidbody2D>()) Register(*c);
  for (auto* c : engine.FindObjectsOfType<BoxCollider2D>()) Register(*c);
  for (auto* c : engine.FindObjectsOfType<TargetJoint2D>()) Register(*c);
}

// ---------------------------------------------------------------- registration and removal

void PhysicsSystem::Guard(Component& live, const Component& lastGood) {
  const TypeInfo& type = *live.typeInfo;
  for (const FieldInfo& field : type.fields) {
    const char* rule = field.brokenRule ? field.brokenRule(live) : nullptr;
    if (!rule) continue;
    std::string name = type.name + "." + field.name;
    // This throws, so during a load nothing is repaired and the scene is refused.
    if (sceneLoading) SceneFault(*live.gameObject, name + ": " + rule);
    LOG_WARNING(LogCategory::Physics, "%s: %s refused (%s); the last good value is kept", live.gameObject->Path().c_str(),
                name.c_str(), rule);
    field.copy(lastGood, live, {});
  }
}

void PhysicsSystem::SceneFault(const GameObject& object, const std::string& problem) const {
  throw SceneError(engine.SceneName() + ": " + object.Path() + ": " + problem);
}

void PhysicsSystem::Register(Rigidbody2D& component) {
  if (registered.count(&component)) return;
  if (sceneLoading) RefuseBadSection();
  GameObject* object = component.gameObject;
  if (bodyByObject.count(object)) {
    LOG_WARNING(LogCategory::Physics, "%s: a second Rigidbody2D on one object is ignored", object->Path().c_str());
    return;
  }
  auto body = std::make_unique<Body>();
  body->component = &component;
  body->object = object;
  // The applied values are still those of a newly made component here, so a bad starting value
  // falls back to the default. Remember must come after this, or it would store the bad value as
  // good.
  Guard(*body->component, body->applied);
  Remember(*body->component, body->applied);
  registered.insert(&component);
  bodyByObject[object] = body.get();
  bodies.push_back(std::move(body));
  pullOrderDirty = true;
}

void PhysicsSystem::Register(BoxCollider2D& component) {
  if (registered.count(&component)) return;
  if (sceneLoading) RefuseBadSection();
  // Outside a load a bad box is registered all the same. UpdateFixture leaves it out and tries
  // again each step, so it starts to work once its fields are put right.
  std::string problem = ColliderFieldsProblem(component);
  if (!problem.empty() && sceneLoading) SceneFault(*component.gameObject, problem);
  auto collider = std::make_unique<Collider>();
  // Ids count upwards instead of being reused on removal, so a late contact note about a removed
  // collider cannot be taken for a newer one.
  collider->id = nextColliderId++;
  collider->component = &component;
  collider->object = component.gameObject;
  registered.insert(&component);
  colliderById[collider->id] = collider.get();
  colliders.push_back(std::move(collider));
}

void PhysicsSystem::Register(TargetJoint2D& component) {
  if (registered.count(&component)) return;
  if (sceneLoading) RefuseBadSection();
  auto joint = std::make_unique<Joint>();
  joint->component = &component;
  joint->object = component.gameObject;
  Guard(*joint->component, joint->applied);
  StoreJointSettings(*joint);
  registered.insert(&component);
  joints.push_back(std::move(joint));
}

void PhysicsSystem::OnObjectDestroyed(GameObject& object) {
  bool any = false;
  for (auto& c : object.Components()) any = any || registered.count(c.get()) > 0;
  if (!any) return;
  // Exit handlers run in here and may make new colliders, so walk copies of the lists.
  for (Joint* j : RecordsOf(joints, object)) RemoveJoint(*j);
  for (Collider* c : RecordsOf(colliders, object)) RemoveCollider(*c);
  // The body goes last; what DestroyBody still finds attached to it then belongs to other objects,
  // such as child colliders.
  for (Body* b : RecordsOf(bodies, object)) RemoveBody(*b);
  // Records are freed only now, because the removals above still use them and the pointers between
  // them.
  std::erase_if(joints, [&](const auto& j) { return j->object == &object; });
  std::erase_if(colliders, [&](const auto& c) { return c->object == &object; });
  std::erase_if(bodies, [&](const auto& b) { return b->object == &object; });
}

void PhysicsSystem::RemoveJoint(Joint& joint) {
  DestroyJoint(joint);
  registered.erase(joint.component);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  // A scene being torn down reports nothing: the other side is going too.
  EndContactsOf(collider, !sceneLoading);
  DetachCollider(collider);
  // Ending the contacts needed this id, since exit handlers are handed the collider. Detaching
  // then makes Box2D note further ends for it, which ApplyContactEvents skips once the id is gone.
  colliderById.erase(collider.id);
  registered.erase(collider.component);
}

void PhysicsSystem::RemoveBody(Body& body) {
  if (body.body) DestroyBody(body);
  bodyByObject.erase(body.object);
  registered.erase(body.component);
  pullOrderDirty = true;
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::SyncBodyLifecycle(Body& b) {
  // A disabled or inactive body leaves the world entirely. When it returns it is made afresh from
  // the component's current fields, including the velocity it had when it left.
  bool wanted = Live(*b.component);
  if (wanted && !b.body) CreateBody(b);
  if (!wanted && b.body) DestroyBody(b);
}

void PhysicsSystem::CreateBody(Body& b) {
  // The fields may have changed since registration or while the body was out of the world, so they
  // are checked again.
  Guard(*b.component, b.applied);
  ReadPlacement(*b.object, b.placement);
  const Rigidbody2D& c = *b.component;
  b2BodyDef def;
  def.type = ToB2(c.bodyType);
  def.position = ToB2(b.placement.position);
  def.angle = b.placement.rotation * DEG_TO_RAD;
  def.linearVelocity = ToB2(c.velocity);
  def.angularVelocity = c.angularVelocity * DEG_TO_RAD;
  def.gravityScale = c.gravityScale;
  def.linearDamping = c.linearDrag;
  def.angularDamping = c.angularDrag;
  def.fixedRotation = c.freezeRotation;
  b.body = world->CreateBody(&def);
  Remember(*b.component, b.applied);
  // The body has no fixtures yet; its mass is worked out in ApplyMass, after the boxes are
  // attached.
  b.massDirty = true;
  pullOrderDirty = true;
}

void PhysicsSystem::DestroyBody(Body& b) {
  // Box2D frees a body's joints and fixtures along with it, so the records let go of theirs first
  // or they would keep dangling pointers. The colliders find a new owner at the next
  // BeforePhysicsStep.
  for (auto& j : joints)
    if (j->body == &b) DestroyJoint(*j);
  for (auto& c : colliders)
    if (c->owner == &b) DetachCollider(*c);
  world->DestroyBody(b.body);
  b.body = nullptr;
  pullOrderDirty = true;
}

void PhysicsSystem::PushBody(Body& b) {
  if (!b.body) return;
  const Rigidbody2D& c = *b.component;
  if (SameSettings(c, b.applied)) {
    PushPlacement(*b.object, *b.body, b.placement);
    return;
  }
  // The reference above sees any repair made here: a refused value is back to the applied one and
  // compares as unchanged below.
  Guard(*b.component, b.applied);
  b2Body& body = *b.body;
  if (c.bodyType != b.applied.bodyType) {
    body.SetType(ToB2(c.bodyType));
    b.massDirty = true;
  }
  if (c.gravityScale != b.applied.gravityScale) body.SetGravityScale(c.gravityScale);
  if (c.linearDrag != b.applied.linearDrag) body.SetLinearDamping(c.linearDrag);
  if (c.angularDrag != b.applied.angularDrag) body.SetAngularDamping(c.angularDrag);
  if (c.freezeRotation != b.applied.freezeRotation) {
    body.SetFixedRotation(c.freezeRotation);
    // Box2D recomputes the mass from the fixtures when this flag changes, which loses the mass
    // ApplyMass set by hand on a body without boxes.
    b.massDirty = true;
  }
  if (c.mass != b.applied.mass) b.massDirty = true;
  // PullBodies left the component and the applied copy equal, so a difference is the game's own
  // write. Setting it every time would gain nothing and hide that distinction.
  if (!Same(c.velocity, b.applied.velocity)) body.SetLinearVelocity(ToB2(c.velocity));
  if (c.angularVelocity != b.applied.angularVelocity) body.SetAngularVelocity(c.angularVelocity * DEG_TO_RAD);
  Remember(*b.component, b.applied);
  PushPlacement(*b.object, body, b.placement);
}

// Tells whether the object moved since the last reading and stores the new placement. If any of x,
// y or rotation is not finite, the whole last good placement is written back to the object and the
// answer is false, since Box2D is already there.
bool PhysicsSystem::ReadPlacement(GameObject& object, Placement& last) {
  Vector3 p = object.Position();
  float r = object.Rotation();
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)) {
    bool moved = p.x != last.position.x || p.y != last.position.y || r != last.rotation;
    last = {{p.x, p.y}, r};
    return moved;
  }
  LOG_WARNING(LogCategory::Physics, "%s: position or rotation refused (not finite); the last good one is kept",
              object.Path().c_str());
  object.SetPosition({last.position.x, last.position.y, std::isfinite(p.z) ? p.z : 0});
  object.SetRotation(last.rotation);
  return false;
}

void PhysicsSystem::PushPlacement(GameObject& object, b2Body& body, Placement& last) {
  // Only a real move resets the transform, so contacts stay warm.
  if (ReadPlacement(object, last)) body.SetTransform(ToB2(last.position), last.rotation * DEG_TO_RAD);
}

void PhysicsSystem::ApplyMass(Body& b) {
  if (!b.massDirty || !b.body) return;
  b.massDirty = false;
  b.applied.mass = b.component->mass;
  b2Body& body = *b.body;
  // Box2D gives mass to dynamic bodies only. A later change to dynamic sets the flag again in
  // PushBody.
  if (body.GetType() != b2_dynamicBody) return;
  float area = 0;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    b2MassData unit;
    // With density 1 the mass equals the area.
    f->GetShape()->ComputeMass(&unit, 1);
    area += unit.mass;
  }
  // No boxes, so nothing to weigh: the full mass sits at the body's origin, and with zero inertia
  // no force can turn it.
  if (area <= 0) {
    b2MassData data;
    data.mass = b.applied.mass;
    data.center.SetZero();
    data.I = 0;
    body.SetMassData(&data);
    return;
  }
  // Spread the mass over the boxes by area, so the centre of mass follows the shapes.
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) f->SetDensity(b.applied.mass / area);
  // New densities count only after this call. Mass 3 over boxes of area 0.5 and 1 gives density 2,
  // so they weigh 1 and 2.
  body.ResetMassData();
}

void PhysicsSystem::PullBodies() {
  if (pullOrderDirty) {
    pullOrder.clear();
    for (auto& b : bodies) pullOrder.push_back(b.get());
    // Parents first: moving a parent carries its children along, so a child body placed earlier
    // would be dragged off its own position.
    std::stable_sort(pullOrder.begin(), pullOrder.end(),
                     [](const Body* x, const Body* y) { return Depth(*x->object) < Depth(*y->object); });
    pullOrderDirty = false;
  }
  for (Body* b : pullOrder) {
    if (!b->body || b->body->GetType() == b2_staticBody) continue;
    const b2Vec2& p = b->body->GetPosition();
    GameObject& object = *b->object;
    object.SetPosition({p.x, p.y, object.Position().z});
    object.SetRotation(b->body->GetAngle() * RAD_TO_DEG);
    // Read back rather than copied from Box2D: the trip through the parents' transforms can round
    // the numbers, and the next push would take that difference for a move by the game.
    Vector3 now = object.Position();
    b->placement = {{now.x, now.y}, object.Rotation()};
    Rigidbody2D& c = *b->component;
    const b2Vec2& v = b->body->GetLinearVelocity();
    c.velocity = {v.x, v.y};
    c.angularVelocity = b->body->GetAngularVelocity() * RAD_TO_DEG;
    b->applied.velocity = c.velocity;
    b->applied.angularVelocity = c.angularVelocity;
  }
}

// ---------------------------------------------------------------- colliders

std::string PhysicsSystem::ColliderFieldsProblem(const BoxCollider2D& c) const {
  // Written as a negated "all good" test so that NaN, which fails every comparison, is refused
  // too.
  if (!(c.size.x > 0 && c.size.y > 0 && Finite(c.size)))
    return "BoxCollider2D.size: must be two positive numbers, got " + Numbers(c.size);
  if (!Finite(c.offset)) return "BoxCollider2D.offset: must be two finite numbers, got " + Numbers(c.offset);
  return {};
}

PhysicsSystem::Body* PhysicsSystem::FindOwner(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    auto it = bodyByObject.find(o);
    // A body that is out of the world is passed over, so the box joins the next live one further
    // up.
    if (it != bodyByObject.end() && it->second->body) return it->second;
  }
  return nullptr;
}

void PhysicsSystem::SyncColliderLifecycle(Collider& c) {
  if (!Live(*c.component)) {
    DetachCollider(c);
    return;
  }
  // A box on its body's own object keeps that body for as long as it has one (removing a body detaches it).
  Body* owner = c.owner && c.owner->object == c.object && c.owner->body ? c.owner : FindOwner(*c.object);
  // Without an owner the box is settled only if it has its own body and there is still none above
  // it. A new box has neither and so gets attached; one whose parent gains a body moves over to
  // it.
  bool attached = c.owner ? c.owner == owner : (c.ownBody && !owner);
  if (!attached) {
    DetachCollider(c);
    c.owner = owner;
    // With no body above, the box stands on a static body of its own, which PhysicsStep moves with
    // the object.
    if (!owner) {
      ReadPlacement(*c.object, c.ownPlacement);
      b2BodyDef def;
      def.position = ToB2(c.ownPlacement.position);
      def.angle = c.ownPlacement.rotation * DEG_TO_RAD;
      c.ownBody = world->CreateBody(&def);
    }
  }
  if (!c.fixture) UpdateFixture(c);
}

void PhysicsSystem::DetachCollider(Collider& c) {
  // Must come first: it reaches the body through the fixture and marks the owner's mass for
  // recalculation, so both links must still be there.
  DestroyFixture(c);
  if (c.ownBody) world->DestroyBody(c.ownBody);
  c.ownBody = nullptr;
  c.owner = nullptr;
}

void PhysicsSystem::DestroyFixture(Collider& c) {
  if (!c.fixture) return;
  c.fixture->GetBody()->DestroyFixture(c.fixture);
  c.fixture = nullptr;
  if (c.owner) c.owner->massDirty = true;
}

bool PhysicsSystem::ComputeBox(const Collider& c, Box& box, std::string& problem) const {
  const BoxCollider2D& bc = *c.component;
  problem = ColliderFieldsProblem(bc);
  if (!problem.empty()) return false;
  // A box with its own body is its own top, so only its scale counts here; position and angle are
  // on that body.
  Frame f = RelativeFrame(*c.object, c.owner ? *c.owner->object : *c.object);
  // Box2D needs positive extents, so a mirrored scale loses its sign: size (2, 1) at scale (-1, 2)
  // gives halves (1, 1). The offset keeps the sign, so the box still lands on the mirrored side.
  box.halfSize = {std::fabs(bc.size.x * f.scale.x) / 2, std::fabs(bc.size.y * f.scale.y) / 2};
  Vector2 offset = Rotate({bc.offset.x * f.scale.x, bc.offset.y * f.scale.y}, f.rotation);
  box.center = {f.position.x + offset.x, f.position.y + offset.y};
  box.angle = f.rotation;
  if (!Finite(box.halfSize) || !Finite(box.center) || !std::isfinite(box.angle)) {
    problem = "its object's transform is not finite";
  } else if (box.halfSize.x < MIN_HALF_EXTENT || box.halfSize.y < MIN_HALF_EXTENT) {
    problem = SHRUNK_AWAY;
  }
  return problem.empty();
}

// A quick test that spares the full computation. It cannot vouch for a box below its body's
// object, because any object in between may have moved, so that box is always recomputed.
bool PhysicsSystem::FixtureIsCurrent(const Collider& c) const {
  if (!c.fixture || (c.owner && c.owner->object != c.object)) return false;
  const BoxCollider2D& bc = *c.component;
  return Same(bc.size, c.madeSize) && Same(bc.offset, c.madeOffset) && bc.isTrigger == c.isTrigger &&
         c.object->layer == c.layer && c.object->LossyScale() == c.madeScale;
}

void PhysicsSystem::UpdateFixture(Collider& c) {
  b2Body* body = c.owner ? c.owner->body : c.ownBody;
  if (!body || FixtureIsCurrent(c)) return;
  Box box;
  std::string problem;
  if (!ComputeBox(c, box, problem)) {
    const LogLevel level = problem == SHRUNK_AWAY ? LogLevel::Debug : LogLevel::Warning;
    // Logged once per spell: the flag clears when the box is good again, and a later failure is
    // passed to the log anew.
    if (!c.reportedBad)
      Log::Write(level, LogCategory::Physics, "%s: box left out: %s", c.object->Path().c_str(), problem.c_str());
    c.reportedBad = true;
    DestroyFixture(c);
    return;
  }
  c.reportedBad = false;
  bool sameShape = Near(box.halfSize, c.box.halfSize) && Near(box.center, c.box.center) && Near(box.angle, c.box.angle);
  // A new layer also makes a new fixture: Box2D pairs a refiltered one only a step later, a new one at once.
  if (c.fixture && sameShape && c.isTrigger == c.component->isTrigger && c.layer == c.object->layer) return;
  DestroyFixture(c);
  c.layer = c.object->layer;
  c.isTrigger = c.component->isTrigger;
  c.box = box;
  c.madeSize = c.component->size;
  c.madeOffset = c.component->offset;
  c.madeScale = c.object->LossyScale();
  b2PolygonShape shape;
  shape.SetAsBox(box.halfSize.x, box.halfSize.y, ToB2(box.center), box.angle * DEG_TO_RAD);
  b2FixtureDef def;
  def.shape = &shape;
  def.isSensor = c.isTrigger;
  def.density = 1;  // the body's mass is spread over its boxes afterwards
  // ContactRecorder and LayerFilter read this back as the record. The record has its own
  // allocation, so its address holds while the collider list grows.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture = body->CreateFixture(&def);
  if (c.owner) c.owner->massDirty = true;
}

// ---------------------------------------------------------------- target joints

void PhysicsSystem::StoreJointSettings(Joint& j) {
  Remember(*j.component, j.applied);
  // Kept because the spring's stiffness depends on it; a changed mass must retune the joint even
  // if no field changed.
  j.bodyMass = j.body ? j.body->body->GetMass() : 0;
}

PhysicsSystem::Body* PhysicsSystem::JointBody(Joint& j) {
  if (!Live(*j.component)) return nullptr;
  auto it = bodyByObject.find(j.object);
  bool found = it != bodyByObject.end();
  // The flag keeps this to one warning until a Rigidbody2D turns up. A body that is merely
  // disabled gives no warning, just no joint.
  if (!found && !j.reportedNoBody)
    LOG_WARNING(LogCategory::Physics, "%s: TargetJoint2D needs a Rigidbody2D on its object", j.object->Path().c_str());
  j.reportedNoBody = !found;
  return found && it->second->body ? it->second : nullptr;
}

void PhysicsSystem::SyncJoint(Joint& j) {
  Body* body = JointBody(j);
  Guard(*j.component, j.applied);
  // A mouse joint's body and anchor are fixed when it is made, so a change to either needs a new
  // joint.
  if (j.joint && (j.body != body || !Same(j.component->anchor, j.applied.anchor))) DestroyJoint(j);
  if (j.joint) {
    PushJointSettings(j);
  } else if (body) {
    CreateJoint(j, *body);
  }
  // Stored last, because the comparisons above need the values from the previous step.
  StoreJointSettings(j);
}

void PhysicsSystem::CreateJoint(Joint& j, Body& body) {
  const TargetJoint2D& c = *j.component;
  b2MouseJointDef def;
  def.bodyA = ground;
  def.bodyB = body.body;
  // The joint grips the body where its target starts, so the anchor is where it starts.
  def.target = body.body->GetWorldPoint(ToB2(c.anchor));
  def.maxForce = c.maxForce;
  // The ground has no mass, so the body's counts alone: mass 1 at 5 Hz with damping ratio 1 gives
  // a stiffness of about 987 and a damping of about 62.8.
  b2LinearStiffness(def.stiffness, def.damping, c.frequency, c.dampingRatio, ground, body.body);
  j.joint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
  // Set only after creation; given as the starting target it would become the grip point, and the
  // spring would have nothing to pull.
  j.joint->SetTarget(ToB2(c.target));
  j.body = &body;
}

void PhysicsSystem::PushJointSettings(Joint& j) {
  const TargetJoint2D& c = *j.component;
  b2MouseJoint& joint = *j.joint;
  if (!Same(c.target, j.applied.target)) joint.SetTarget(ToB2(c.target));
  if (c.maxForce != j.applied.maxForce) joint.SetMaxForce(c.maxForce);
  if (c.frequency != j.applied.frequency || c.dampingRatio != j.applied.dampingRatio || j.body->body->GetMass() != j.bodyMass) {
    float stiffness = 0;
    float damping = 0;
    b2LinearStiffness(stiffness, damping, c.frequency, c.dampingRatio, ground, j.body->body);
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
  }
}

void PhysicsSystem::DestroyJoint(Joint& j) {
  if (j.joint) world->DestroyJoint(j.joint);
  j.joint = nullptr;
  j.body = nullptr;
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::BeforePhysicsStep() {
  EnsureWorld();
  if (!scanned) ScanExistingComponents();
  // Bodies before colliders: FindOwner accepts only a body that already exists in Box2D.
  for (auto& b : bodies) SyncBodyLifecycle(*b);
  for (auto& c : colliders) SyncColliderLifecycle(*c);
}

void PhysicsSystem::PhysicsStep(float dt) {
  EnsureWorld();
  // FixedUpdate has just run and may have moved, turned or reshaped things (the robot straightens itself
  // there), so the push comes here; pushed any earlier, the pull below would undo those writes.
  for (auto& b : bodies) PushBody(*b);
  for (auto& c : colliders) {
    if (c->ownBody) PushPlacement(*c->object, *c->ownBody, c->ownPlacement);
    UpdateFixture(*c);
  }
  // Masses wait until every box is final, and joints wait for the masses, which their stiffness is
  // computed from.
  for (auto& b : bodies) ApplyMass(*b);
  for (auto& j : joints) SyncJoint(*j);
  world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  // Pulled before the reports go out, so trigger handlers see where things are after the step.
  // Handlers run last because they may destroy objects, which is not possible while Box2D is
  // stepping.
  PullBodies();
  ApplyContactEvents();
  DeliverReports();
}
