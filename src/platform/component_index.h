// The live components of a scene, kept in the lists that the frame loop and the lookups walk: the ones with a
// frame step, the ones with a physics step, and those of each exact type. A game scene holds about a thousand
// components, most of them labels and pictures, and walking all of them several times a frame was a third of a
// headless frame.
#pragma once

#include <algorithm>
#include <cstdint>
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
    size_t lists = 0;
    for (const auto& [type, list] : byType) {
      if (list.empty() || !IsA<T>(list.front())) continue;  // one exact type per list: its first answers for all
      ++lists;
      for (Component* c : list) out.push_back(static_cast<T*>(c));
    }
    if (lists > 1) SortByAge(out);
    return out;
  }

 private:
  template <class T>
  void SortByAge(std::vector<T*>& components) const {
    std::sort(components.begin(), components.end(),
              [this](const T* a, const T* b) { return age.at(a) < age.at(b); });
  }

  std::vector<Component*> updaters;
  std::vector<Component*> fixedUpdaters;
  std::unordered_map<std::type_index, std::vector<Component*>> byType;
  std::unordered_map<const Component*, uint64_t> age;  // the order of adding
  uint64_t added = 0;
};
