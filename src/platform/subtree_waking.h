// A subtree's waking under way, so that it can stop after any component and go on later in the same order.
#pragma once

#include <cstddef>
#include <vector>

class Component;
class GameObject;

// Parent first: each object's components in order, then its children as they stood once it was woken.
struct SubtreeWaking {
  struct Level {
    std::vector<GameObject*> objects;
    size_t next = 0;
  };
  explicit SubtreeWaking(GameObject& root) : levels{{{&root}, 0}} {}
  std::vector<Level> levels;           // the objects still to visit, by depth
  GameObject* object = nullptr;        // whose components are being woken
  std::vector<Component*> components;  // of `object`, to wake from `nextComponent` on
  size_t nextComponent = 0;
};
