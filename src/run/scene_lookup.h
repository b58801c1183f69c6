// Null-safe lookups of named children and their components, shared by GameManager's files.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/sprite_renderer.h"

// The child at `path` below `root` (inactive ones included); a missing one is a scene fault, logged.
inline GameObject* ChildOf(const GameObject* root, const char* path) {
  if (!root) return nullptr;
  GameObject* child = root->FindChild(path);
  if (!child) LOG_WARNING(LogCategory::Scene, "%s has no child %s", root->Path().c_str(), path);
  return child;
}

template <class T>
T* ChildComponent(const GameObject* root, const char* path) {
  GameObject* child = ChildOf(root, path);
  return child ? child->GetComponent<T>() : nullptr;
}

// Same, below the object that carries `owner` (a panel's group, the robot, the laser).
template <class T, class C>
T* ChildComponentOf(const C* owner, const char* path) {
  return owner ? ChildComponent<T>(owner->gameObject, path) : nullptr;
}

template <class T>
void SetDrawn(T* renderer, bool drawn) {
  if (renderer) renderer->enabled = drawn;
}

// Every picture at and below `root`, so a picture made of parts shows and hides as one.
inline void SetPicturesDrawn(const GameObject* root, bool drawn) {
  if (!root) return;
  SetDrawn(root->GetComponent<SpriteRenderer>(), drawn);
  for (const GameObject* child : root->Children()) SetPicturesDrawn(child, drawn);
}
