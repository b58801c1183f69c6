// A named node of the scene: transform, hierarchy, active flag and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/math_types.h"
#include "platform/ref.h"

class Component;
struct TypeInfo;
template <class T>
bool IsA(Component* component);  // component.h

class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  int layer = 0;

  // Local transform, relative to the parent. Rotation in degrees, counter-clockwise.
  Vector3 localPosition;
  float localRotation = 0;
  Vector3 localScale{1, 1, 1};

  // World transform.
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 LossyScale() const;
  // Maps a point from this object's local space to world space.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 Up() const;

  GameObject* Parent() const { return parent; }
  // Re-parents; with keepWorld the world position and rotation stay as they are.
  void SetParent(GameObject* newParent, bool keepWorld = true);
  const std::vector<GameObject*>& Children() const { return children; }
  // A direct or nested child by path ("Seat/BoxBackground"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  // The path from the root, e.g. "Canvas/GamePanel/Score".
  std::string Path() const;
  bool IsDescendantOf(const GameObject& ancestor) const;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Grows whenever any object becomes active or inactive in its hierarchy: equal counts, no object changed.
  static uint64_t ActivationChanges() { return activationChanges; }
  void SetActive(bool active);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components)
      if (IsA<T>(c.get())) return dynamic_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  // Runs the creation step of components not yet woken, when the object is active in the scene.
  void AwakeIfLive();
  Component* GetComponent(std::type_index type) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  ObjectId Id() const { return id; }
  bool IsTemplate() const { return isTemplate; }
  bool IsBeingDestroyed() const { return beingDestroyed; }

 private:
  friend class Engine;
  void RefreshActiveInHierarchy(bool parentActive);

  GameObject* parent = nullptr;
  std::vector<GameObject*> children;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  static inline uint64_t activationChanges = 0;
  bool isTemplate = false;
  bool beingDestroyed = false;
  bool keptOnLoad = false;
  ObjectId id;
};
