// The 2D physics subsystem: keeps a Box2D world in step with the scene's bodies, box colliders and target joints.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math_types.h"
#include "platform/physics_components.h"
#include "platform/ref.h"
#include "platform/subsystem.h"

class Engine;
class b2Body;
class b2Fixture;
class b2MouseJoint;
class b2World;

class PhysicsSystem : public Subsystem {
 public:
  // The scene's "physics" section: {"gravity": [x, y], "ignore": [["LayerA", "LayerB"], ...]}.
  struct Config {
    Vector2 gravity{0, -9.81f};
    int layerCount = 0;
    std::vector<bool> ignored;  // layerCount x layerCount, symmetric
    bool Touch(int layerA, int layerB) const;
  };
  // Returns an empty string, or why the section was refused (it names the offending entry).
  static std::string ParseConfig(const std::string& json, const std::vector<std::string>& layers, Config& out);

  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void BeginFrame() override;
  // Creates and removes bodies and fixtures for components that appeared, woke, went inactive or were disabled.
  void BeforePhysicsStep() override;
  // Pushes what the game changed (FixedUpdate included), steps the world, pulls transforms, reports triggers.
  void PhysicsStep(float dt) override;
  void BeforeSceneUnload() override;
  // A collider going away ends its trigger contacts with an exit call to the other side, at once.
  void OnObjectDestroyed(GameObject& object) override;

  // From the physics components' creation step. While a scene loads, bad data throws SceneError.
  void Register(Rigidbody2D& component);
  void Register(BoxCollider2D& component);
  void Register(TargetJoint2D& component);

 private:
  class ContactRecorder;
  class LayerFilter;

  // Where a Box2D body last stood, as the scene object reads it; a different reading means the game moved it.
  struct Placement {
    Vector2 position;
    float rotation = 0;  // degrees
  };

  struct Body {
    Rigidbody2D* component;
    GameObject* object;
    b2Body* body = nullptr;
    Placement placement;
    // The component's values as Box2D last had them; they are also what a refused value falls back to.
    Rigidbody2D applied;
    bool massDirty = true;
  };

  // A box in its body's frame: world units, degrees.
  struct Box {
    Vector2 halfSize;
    Vector2 center;
    float angle = 0;
  };

  struct Collider {
    uint32_t id = 0;  // never reused, so a late contact note cannot land on a newer collider
    BoxCollider2D* component = nullptr;
    GameObject* object = nullptr;
    Body* owner = nullptr;  // nearest body on the object or above; none: a static body of its own
    b2Body* ownBody = nullptr;
    b2Fixture* fixture = nullptr;
    Placement ownPlacement;
    Box box;
    int layer = 0;
    bool isTrigger = false;
    // What the fixture was made from, for a box on its body's own object: its fields and the object's scale.
    Vector2 madeSize;
    Vector2 madeOffset;
    Vector3 madeScale;
    bool reportedBad = false;  // a box left out is logged once until it is usable again
  };

  struct Joint {
    TargetJoint2D* component = nullptr;
    GameObject* object = nullptr;
    b2MouseJoint* joint = nullptr;
    Body* body = nullptr;
    // As Box2D last had them, and the fallback for a refused value.
    TargetJoint2D applied;
    float bodyMass = 0;
    bool reportedNoBody = false;
  };

  struct ContactEvent {
    uint32_t a;
    uint32_t b;
    int delta;  // +1 began, -1 ended
  };
  // One trigger contact between two colliders, however often Box2D began and ended it between reports.
  struct Pair {
    int touching = 0;
    bool entered = false;
    ObjectId bodyOf[2];  // each side's body object at the last report, so the exit reaches who heard the enter
  };
  enum class Report { Enter, Stay, Exit };
  struct Delivery {
    Report kind;
    uint32_t a;
    uint32_t b;
    ObjectId bodyOfA;
    ObjectId bodyOfB;
  };

  // physics_system.cpp: configuration, lifecycle, pushing and pulling state.
  // The scene's section with its problem (naming scene and section) or an empty string.
  std::string SectionProblem(Config& parsed) const;
  void RefuseBadSection() const;
  void EnsureWorld();
  void DestroyWorld();
  void ScanExistingComponents();
  // Each field of `live` that breaks its rule is put back to `lastGood`'s with a log line; while a scene
  // loads it refuses the scene.
  void Guard(Component& live, const Component& lastGood);
  [[noreturn]] void SceneFault(const GameObject& object, const std::string& problem) const;
  void RemoveJoint(Joint& joint);
  void RemoveCollider(Collider& collider);
  void RemoveBody(Body& body);

  void SyncBodyLifecycle(Body& body);
  void CreateBody(Body& body);
  void DestroyBody(Body& body);
  void PushBody(Body& body);
  // Reads the object's world placement into `last`; true when it moved. A non-finite one is put back.
  bool ReadPlacement(GameObject& object, Placement& last);
  void PushPlacement(GameObject& object, b2Body& body, Placement& last);
  void ApplyMass(Body& body);
  void PullBodies();

  std::string ColliderFieldsProblem(const BoxCollider2D& component) const;
  Body* FindOwner(const GameObject& object) const;
  void SyncColliderLifecycle(Collider& collider);
  void DetachCollider(Collider& collider);
  void DestroyFixture(Collider& collider);
  // The box in its body's frame; false, with the reason, when it has no usable area.
  bool ComputeBox(const Collider& collider, Box& box, std::string& problem) const;
  void UpdateFixture(Collider& collider);
  // A box on its body's own object whose fields, scale, kind and layer are as its fixture was made from.
  bool FixtureIsCurrent(const Collider& collider) const;

  void StoreJointSettings(Joint& joint);
  // The body on the joint's object, if it is in the world now.
  Body* JointBody(Joint& joint);
  void SyncJoint(Joint& joint);
  void CreateJoint(Joint& joint, Body& body);
  void PushJointSettings(Joint& joint);
  void DestroyJoint(Joint& joint);

  // physics_contacts.cpp: trigger contacts.
  void ApplyContactEvents();
  ObjectId BodyObjectOf(const Collider& collider) const;
  void DeliverReports();
  void DeliverSide(Report kind, uint32_t self, ObjectId bodyObject, uint32_t other);
  void DeliverTo(ObjectId target, Report kind, uint32_t other);
  void EndContactsOf(const Collider& collider, bool reportExits);

  Engine& engine;
  Config config;
  bool sceneLoading = false;  // from the start of a scene unload until the next frame begins
  bool scanned = false;
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;  // static anchor of every target joint
  std::unique_ptr<ContactRecorder> recorder;
  std::unique_ptr<LayerFilter> filter;

  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<std::unique_ptr<Collider>> colliders;
  std::vector<std::unique_ptr<Joint>> joints;
  std::unordered_set<const Component*> registered;
  std::unordered_map<const GameObject*, Body*> bodyByObject;
  std::unordered_map<uint32_t, Collider*> colliderById;
  std::vector<Body*> pullOrder;  // parents before children, so a child's write is not moved by its parent's
  bool pullOrderDirty = true;
  uint32_t nextColliderId = 1;

  std::vector<ContactEvent> events;
  std::map<std::pair<uint32_t, uint32_t>, Pair> pairs;  // ordered, so reports come in the same order every run
  std::vector<Delivery> deliveries;
};
