// Transform maths and hierarchy of scene objects. World transforms are derived from the parent chain.
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// Turns about the z axis, counter-clockwise, leaving z alone: {1, 0, 0} by 90 degrees becomes
// about {0, 1, 0}.
Vector3 Rotate(Vector3 v, float degrees) {
  float c = std::cos(degrees * DEG_TO_RAD);
  float s = std::sin(degrees * DEG_TO_RAD);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Ref<GameObject>::Ref(GameObject* object) {
  if (object) id = object->Id();
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

// The order is scale, turn, move. With this object at (10, 0), turned 90 degrees and scaled by 2,
// local (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Depth is not scaled, and SetPosition
// relies on that.
Vector3 GameObject::TransformPoint(Vector3 local) const {
  Vector3 scale = LossyScale();
  Vector3 scaled{local.x * scale.x, local.y * scale.y, local.z};
  Vector3 origin = Position();
  Vector3 turned = Rotate(scaled, Rotation());
  return {origin.x + turned.x, origin.y + turned.y, origin.z + turned.z};
}

Vector3 GameObject::Position() const {
  return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(Vector3 world) {
  if (!parent) {
    localPosition = world;
    return;
  }
  // Undoes TransformPoint in reverse order: world (10, 2) under that same parent gives (0, 2),
  // then (2, 0), then local (1, 0). An axis with zero scale cannot be inverted, so its local
  // coordinate becomes 0 instead of a division by zero.
  Vector3 scale = parent->LossyScale();
  Vector3 rel = Rotate(world - parent->Position(), -parent->Rotation());
  localPosition = {scale.x != 0 ? rel.x / scale.x : 0, scale.y != 0 ? rel.y / scale.y : 0, rel.z};
}

// Angles add up along the chain and are not wrapped: 350 under 20 gives 370.
float GameObject::Rotation() const { return parent ? parent->Rotation() + localRotation : localRotation; }

void GameObject::SetRotation(float worldDegrees) {
  localRotation = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vector3 GameObject::LossyScale() const {
  if (!parent) return localScale;
  Vector3 p = parent->LossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vector3 GameObject::Up() const { return Rotate({0, 1, 0}, Rotation()); }

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  // A cycle must be refused, because Position, Rotation and the other walks up the parents would
  // then never end.
  if (newParent == parent || newParent == this || (newParent && newParent->IsDescendantOf(*this))) return;
  // Both are derived from the parent chain, so they must be read before parent changes.
  Vector3 worldPos = Position();
  float worldRot = Rotation();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  bool wasChild = parent != nullptr;
  parent = newParent;
  if (parent) parent->children.push_back(this);
  // A detached object becomes a root of the scene, so a scene load still removes it.
  if (!parent && wasChild && Engine::HasCurrent()) Engine::Current().AdoptRoot(*this);
  // Scale is not compensated: localScale stays, so the world size follows the new parent's.
  // Without keepWorld the local values stay and the object moves with its new parent.
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Siblings may share a name: when the first match lacks the rest of the path, the search goes on
  // to the next one.
  for (auto* child : children) {
    if (child->name != head || child->beingDestroyed) continue;
    if (slash == std::string_view::npos) return child;
    if (auto* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

// An object is not its own descendant, which is why SetParent tests for itself separately.
bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* p = parent; p; p = p->parent)
    if (p == &ancestor) return true;
  return false;
}

void GameObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  // Must be read before the refresh overwrites it, or the change to active could not be seen
  // below.
  bool wasActive = activeInHierarchy;
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
  // An object seen active for the first time gets its creation step now.
  if (!wasActive && activeInHierarchy && !isTemplate && Engine::HasCurrent()) Engine::Current().AwakeSubtree(*this);
}

// A child is active only if its whole chain is, so a child switched off itself stays inactive when
// its parent comes on. The counter rises once for each object whose state flips.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool active = parentActive && activeSelf;
  if (active != activeInHierarchy) ++activationChanges;
  activeInHierarchy = active;
  for (auto* child : children) child->RefreshActiveInHierarchy(activeInHierarchy);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  std::unique_ptr<Component> made = type.create();
  // Type and owner are set before registration, so the engine receives a component that already
  // knows both. The object owns it; the returned pointer stays valid when the vector grows, since
  // only the unique_ptr moves.
  made->typeInfo = &type;
  made->gameObject = this;
  Component* raw = made.get();
  components.push_back(std::move(made));
  if (isTemplate) return raw;
  Engine::Current().RegisterComponent(*raw);
  return raw;
}

void GameObject::AwakeIfLive() {
  if (activeInHierarchy && !isTemplate) Engine::Current().AwakeSubtree(*this);
}

// Compares the registered type for equality, and the component added first wins when several
// match.
Component* GameObject::GetComponent(std::type_index type) const {
  for (auto& c : components)
    if (c->typeInfo && c->typeInfo->type == type) return c.get();
  return nullptr;
}
