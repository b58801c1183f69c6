// Handles to scene objects and components that read as empty once the object is destroyed.
#pragma once

#include <cstdint>

class GameObject;
class Component;

// Index into the engine's object table plus the generation of that slot; generation 0 is "none".
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// Resolves an id against the current engine's object table; null once the object is gone.
GameObject* ResolveObject(ObjectId id);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* component);
  T* get() const { return ResolveObject(id) ? component : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  ObjectId Id() const { return id; }

 private:
  ObjectId id;
  T* component = nullptr;
};

template <>
class Ref<GameObject> {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(GameObject* object);
  GameObject* get() const { return ResolveObject(id); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  ObjectId Id() const { return id; }

 private:
  ObjectId id;
};

using ObjectRef = Ref<GameObject>;
