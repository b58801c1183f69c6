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
    std::vector<T*> out;
    EachOfType<T>([&out](T* c) {
      out.push_back(c);
      return false;
    });
    return out;
  }

  // The oldest T that `accept` takes, or null; nothing is copied, for the lookups made every frame.
  template <class T, class Accept>
  T* FirstOfType(Accept accept) const {
    T* found = nullptr;
    EachOfType<T>([&](T* c) {
      if (!accept(*c)) return false;
      found = c;
      return true;
    });
    return found;
  }

 private:
  using List = std::vector<Component*>;

  // Hands each T to `stop`, oldest first, until it returns true.
  template <class T, class Stop>
  void EachOfType(Stop stop) const {
    const List* only = nullptr;
    for (const List* list : KindsOf(component_detail::CastSlot<T>(), IsA<T>)) {
      if (list->empty()) continue;
      if (only) {  // several kinds: the list of all keeps their order
        for (Component* c : all)
          if (IsA<T>(c) && stop(static_cast<T*>(c))) return;
        return;
      }
      only = list;
    }
    if (only)
      for (Component* c : *only)
        if (stop(static_cast<T*>(c))) return;
  }

  // The exact-type lists whose components are of the kind in `slot`, worked out once per kind: asking every
  // list's first component at every lookup was most of a lookup, and the game looks some up every frame.
  const std::vector<const List*>& KindsOf(size_t slot, bool (*isKind)(Component*)) const;

 private:
  std::vector<Component*> all;
  std::vector<Component*> updaters;
  std::vector<Component*> fixedUpdaters;
  std::unordered_map<std::type_index, List> byType;  // its lists stay where they are as others are added
  // By kind slot; cleared whenever a list gains its first component, since only then can a list join a kind.
  mutable std::vector<std::vector<const List*>> kinds;
  mutable std::vector<bool> kindKnown;
};
