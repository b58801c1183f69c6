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

// " of Canvas/GamePanel" when the lookup starts below another object than the owner's own.
inline std::string Below(const Component& owner, const GameObject& root) {
  return &root == owner.gameObject ? std::string() : " of " + root.Path();
}
}  // namespace require_detail

// The object at `path` below `root` (inactive ones included); `root` is the owner's object or one it was
// given.
inline GameObject* RequireChildOf(const Component& owner, const GameObject& root, const char* path) {
  GameObject* child = root.FindChild(path);
  if (!child)
    require_detail::Missing(owner, std::string("a child ") + path + require_detail::Below(owner, root));
  return child;
}

// The T on the object at `path` below `root`; an empty path means `root` itself.
template <class T>
T* RequireIn(const Component& owner, const GameObject& root, const char* path) {
  GameObject* holder = *path ? root.FindChild(path) : const_cast<GameObject*>(&root);
  T* found = holder ? holder->GetComponent<T>() : nullptr;
  if (found) return found;
  const std::string on = *path ? path + require_detail::Below(owner, root)
                               : (&root == owner.gameObject ? "itself" : root.Path());
  require_detail::Missing(owner, "a component of its kind on " + on);
  return nullptr;
}

// The object at `path` below the owner's object (inactive ones included).
inline GameObject* RequireChild(const Component& owner, const char* path) {
  return RequireChildOf(owner, *owner.gameObject, path);
}

// The T on the object at `path` below the owner's object; an empty path means the owner's own object.
template <class T>
T* Require(const Component& owner, const char* path) {
  return RequireIn<T>(owner, *owner.gameObject, path);
}

// The scene's object with this name or path, as Scene::Find sees it (by a path, active objects only).
inline GameObject* RequireFound(const Component& owner, const char* nameOrPath) {
  GameObject* found = Scene::Find(nameOrPath);
  if (!found) require_detail::Missing(owner, std::string("an object ") + nameOrPath + " in the scene");
  return found;
}

// The T on the scene's object with this name or path.
template <class T>
T* RequireAt(const Component& owner, const char* nameOrPath) {
  GameObject* holder = RequireFound(owner, nameOrPath);
  return holder ? RequireIn<T>(owner, *holder, "") : nullptr;
}

// The scene's T, wherever it is.
template <class T>
T* RequireObjectOfType(const Component& owner, const char* what) {
  T* found = Scene::FindObjectOfType<T>();
  if (!found) require_detail::Missing(owner, std::string("a ") + what + " in the scene");
  return found;
}

// A reference field the scene file fills; false (refused while loading) when the file left it empty.
template <class R>
bool RequireSet(const Component& owner, const R& reference, const char* field) {
  if (!reference) require_detail::Missing(owner, std::string("its field ") + field + " set");
  return static_cast<bool>(reference);
}
