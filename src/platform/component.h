// Base class of everything that lives on a scene object and is called by the engine at fixed moments.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/routine.h"

class BoxCollider2D;
struct TypeInfo;

class Component {
 public:
  virtual ~Component() = default;

  // Creation step: once, when the object is created (or first activated), before any first frame.
  virtual void Awake() {}
  // First-frame step: once, before the component's first frame or physics step.
  virtual void Start() {}
  // Frame step.
  virtual void Update() {}
  // Physics step, at the fixed time step of game time.
  virtual void FixedUpdate() {}
  // Just before the object is removed from the scene.
  virtual void OnDestroy() {}
  // Trigger contacts of this object's colliders with `other`.
  virtual void OnTriggerEnter2D(BoxCollider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(BoxCollider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(BoxCollider2D& other) { (void)other; }

  // Runs the component's own method `method` after `delay` seconds of game time.
  void Invoke(const std::string& method, float delay);
  // Runs `method` after `delay` seconds and then every `rate` seconds of game time.
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;
  // Runs the routine now up to its first wait; the engine resumes it in game time.
  void StartRoutine(Routine routine);

  template <class T>
  T* GetComponent() const {
    return gameObject->GetComponent<T>();
  }
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled && gameObject->ActiveInHierarchy(); }
  const std::string& TypeName() const;

  bool enabled = true;
  GameObject* gameObject = nullptr;  // the owner; valid for the component's whole life
  const TypeInfo* typeInfo = nullptr;
  bool awoken = false;
  bool started = false;
};

namespace component_detail {
inline size_t castSlots = 0;
template <class T>
size_t CastSlot() {
  static const size_t slot = castSlots++;
  return slot;
}
}  // namespace component_detail

// Whether the component is a T. dynamic_cast is asked once per registered type instead of once per component:
// a failed cast walks the class tree comparing type names, and lookups every frame made that most of a frame.
template <class T>
bool IsA(Component* component) {
  const TypeInfo* type = component->typeInfo;
  if (!type) return dynamic_cast<T*>(component) != nullptr;
  const size_t slot = component_detail::CastSlot<T>();
  if (type->castable.size() <= slot) type->castable.resize(slot + 1, 0);
  if (type->castable[slot] == 0) type->castable[slot] = dynamic_cast<T*>(component) ? 1 : 2;
  return type->castable[slot] == 1;
}

template <class T>
Ref<T>::Ref(T* c) : component(c) {
  if (c) id = c->gameObject->Id();
}

// Adds a component from code; on an active object its creation step runs at once.
template <class T>
T* GameObject::AddComponent() {
  const TypeInfo* type = Registry::Get().Find(typeid(T));
  if (!type) throw std::logic_error("component type is not registered");
  auto* made = static_cast<T*>(AddComponent(*type));
  AwakeIfLive();
  return made;
}
