// The live components of a scene, kept in the lists that the frame loop and the lookups walk: the ones with a
// frame step, the ones with a physics step, and those of each exact type. A game scene holds about a thousand
// components, most of them labels and pictures, and walking all of them several times a frame was a third of a
// headless frame.
#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"

class ComponentIndex {
 public:
  void Add(Component& component);
  void Remove(Component& component);

  // In the order they were added; a component added while a list is walked goes to its end.
  const std::vector<Component*>& WithUpdate() const { return updaters; }
  const std::vector<Component*>& WithFixedUpdate() const { return fixedUpdaters; }

  // Every component that is a T (of T's own type or of one derived from it), oldest first.
  template <class T>
  std::vector<T*> OfType() const {
    const std::vector<Component*>* only = nullptr;
    for (const auto& [type, list] : byType) {
      if (list.empty() || !IsA<T>(list.front())) continue;  // one exact type per list: its first answers for all
      if (only) return AllOfType<T>();  // several kinds: the list of all keeps their order
      only = &list;
    }
    std::vector<T*> out;
    if (only)
      for (Component* c : *only) out.push_back(static_cast<T*>(c));
    return out;
  }

 private:
  template <class T>
  std::vector<T*> AllOfType() const {
    std::vector<T*> out;
    for (Component* c : all)
      if (IsA<T>(c)) out.push_back(static_cast<T*>(c));
    return out;
  }

  std::vector<Component*> all;
  std::vector<Component*> updaters;
  std::vector<Component*> fixedUpdaters;
  std::unordered_map<std::type_index, std::vector<Component*>> byType;
};
