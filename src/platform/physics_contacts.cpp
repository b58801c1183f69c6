// Trigger contacts: Box2D's begin and end notes folded into one state per pair of colliders, then reported.
#include "platform/physics_contacts.h"

#include <algorithm>

#include "platform/engine.h"

void PhysicsSystem::ApplyContactEvents() {
  for (const ContactEvent& e : events) {
    // A side removed since Box2D noted this has already had its contacts ended.
    if (!colliderById.count(e.a) || !colliderById.count(e.b)) continue;
    pairs[{std::min(e.a, e.b), std::max(e.a, e.b)}].touching += e.delta;
  }
  events.clear();
}

ObjectId PhysicsSystem::BodyObjectOf(const Collider& c) const {
  return c.owner && c.owner->object != c.object ? c.owner->object->Id() : ObjectId{};
}

void PhysicsSystem::DeliverReports() {
  deliveries.clear();
  for (auto it = pairs.begin(); it != pairs.end();) {
    auto& [key, pair] = *it;
    if (pair.touching <= 0) {
      if (pair.entered) deliveries.push_back({Report::Exit, key.first, key.second, pair.bodyOf[0], pair.bodyOf[1]});
      it = pairs.erase(it);
      continue;
    }
    pair.bodyOf[0] = BodyObjectOf(*colliderById.at(key.first));
    pair.bodyOf[1] = BodyObjectOf(*colliderById.at(key.second));
    deliveries.push_back({pair.entered ? Report::Stay : Report::Enter, key.first, key.second, pair.bodyOf[0],
                          pair.bodyOf[1]});
    pair.entered = true;
    ++it;
  }
  // All enters, then all stays, then all exits; within each, pair order.
  std::stable_sort(deliveries.begin(), deliveries.end(),
                   [](const Delivery& x, const Delivery& y) { return x.kind < y.kind; });
  for (const Delivery& d : deliveries) {
    DeliverSide(d.kind, d.a, d.bodyOfA, d.b);
    DeliverSide(d.kind, d.b, d.bodyOfB, d.a);
  }
}

void PhysicsSystem::DeliverSide(Report kind, uint32_t self, ObjectId bodyObject, uint32_t other) {
  auto it = colliderById.find(self);
  if (it == colliderById.end()) return;
  DeliverTo(it->second->object->Id(), kind, other);
  // The body's object hears its child colliders' contacts too (the robot's parts are children of its body).
  if (bodyObject.generation != 0) DeliverTo(bodyObject, kind, other);
}

void PhysicsSystem::DeliverTo(ObjectId target, Report kind, uint32_t other) {
  GameObject* object = engine.Resolve(target);
  size_t count = object ? object->Components().size() : 0;  // components a handler adds wait for the next report
  for (size_t i = 0; i < count; ++i) {
    // A handler may destroy or deactivate either side: check again before every call.
    object = engine.Resolve(target);
    auto found = colliderById.find(other);
    if (!object || found == colliderById.end() || object->IsBeingDestroyed() || !object->ActiveInHierarchy()) return;
    Component& component = *object->Components()[i];
    BoxCollider2D& otherCollider = *found->second->component;
    switch (kind) {
      case Report::Enter: component.OnTriggerEnter2D(otherCollider); break;
      case Report::Stay: component.OnTriggerStay2D(otherCollider); break;
      case Report::Exit: component.OnTriggerExit2D(otherCollider); break;
    }
  }
}

void PhysicsSystem::EndContactsOf(const Collider& collider, bool reportExits) {
  struct Ended {
    uint32_t other;
    ObjectId otherBody;
  };
  std::vector<Ended> ended;
  for (auto it = pairs.begin(); it != pairs.end();) {
    bool first = it->first.first == collider.id;
    if (!first && it->first.second != collider.id) {
      ++it;
      continue;
    }
    if (it->second.entered) ended.push_back({first ? it->first.second : it->first.first, it->second.bodyOf[first ? 1 : 0]});
    it = pairs.erase(it);
  }
  if (!reportExits) return;
  for (const Ended& e : ended) DeliverSide(Report::Exit, e.other, e.otherBody, collider.id);
}
