// Required references: a missing one is a fault of the scene, refused while the scene loads and logged after.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_loader.h"

namespace require_detail {
// Throws SceneError while a scene loads (the loader adds the file); afterwards logs it, and the caller copes.
inline void Missing(const Component& owner, const std::string& what) {
  const std::string message = owner.gameObject->Path() + ": " + owner.TypeName() + " needs " + what;
  if (SceneLoader::Loading()) throw SceneError(message);
  LOG_ERROR(LogCategory::Scene, "%s", message.c_str());
}
}  // namespace require_detail

// The object at `path` below the owner's object (inactive ones included).
inline GameObject* RequireChild(const Component& owner, const char* path) {
  GameObject* child = owner.gameObject->FindChild(path);
  if (!child) require_detail::Missing(owner, std::string("a child ") + path);
  return child;
}

// The T on the object at `path` below the owner's object; an empty path means the owner's own object.
template <class T>
T* Require(const Component& owner, const char* path) {
  GameObject* holder = *path ? owner.gameObject->FindChild(path) : owner.gameObject;
  T* found = holder ? holder->GetComponent<T>() : nullptr;
  if (!found) require_detail::Missing(owner, std::string("a component of its kind on ") + (*path ? path : "itself"));
  return found;
}

// The scene's T, wherever it is.
template <class T>
T* RequireObjectOfType(const Component& owner, const char* what) {
  T* found = Scene::FindObjectOfType<T>();
  if (!found) require_detail::Missing(owner, std::string("a ") + what + " in the scene");
  return found;
}
