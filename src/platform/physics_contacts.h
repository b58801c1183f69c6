// The physics subsystem's Box2D callbacks: they only read and note, because Box2D is mid-step when it calls them.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics_system.h"

class PhysicsSystem::ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(std::vector<ContactEvent>& events) : events(events) {}
  void BeginContact(b2Contact* contact) override { Record(*contact, +1); }
  void EndContact(b2Contact* contact) override { Record(*contact, -1); }

  static const Collider* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<const Collider*>(fixture.GetUserData().pointer);
  }

 private:
  void Record(b2Contact& contact, int delta) {
    b2Fixture& a = *contact.GetFixtureA();
    b2Fixture& b = *contact.GetFixtureB();
    if (!a.IsSensor() && !b.IsSensor()) return;
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (ca && cb) events.push_back({ca->id, cb->id, delta});
  }

  std::vector<ContactEvent>& events;
};

// The scene's collision matrix: layer pairs listed under "ignore" never meet.
class PhysicsSystem::LayerFilter : public b2ContactFilter {
 public:
  explicit LayerFilter(const Config& config) : config(config) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider* ca = ContactRecorder::ColliderOf(*a);
    const Collider* cb = ContactRecorder::ColliderOf(*b);
    return !ca || !cb || config.Touch(ca->layer, cb->layer);
  }

 private:
  const Config& config;
};
