// Adding appends to the lists a component belongs in; removing keeps the others' order.
#include "platform/component_index.h"

#include <algorithm>

namespace {

// A component that is not in the list changes nothing, so Remove can try lists it never joined.
void Erase(std::vector<Component*>& list, const Component* component) {
  const auto at = std::find(list.begin(), list.end(), component);
  if (at != list.end()) list.erase(at);
}

}  // namespace

void ComponentIndex::Add(Component& component) {
  all.push_back(&component);
  const TypeInfo* type = component.typeInfo;
  // Without type info nothing tells which steps it has, so it joins both lists.
  if (!type || type->hasUpdate) updaters.push_back(&component);
  if (!type || type->hasFixedUpdate) fixedUpdaters.push_back(&component);
  List& sameType = byType[typeid(component)];
  // KindsOf skips empty lists, so a cached answer may lack this one; forgetting them all makes
  // each kind be worked out again at its next lookup.
  if (sameType.empty()) kindKnown.clear();
  sameType.push_back(&component);
}

void ComponentIndex::Remove(Component& component) {
  Erase(all, &component);
  Erase(updaters, &component);
  Erase(fixedUpdaters, &component);
  // typeid gives the dynamic type, so this must run before the component's destruction begins, or
  // its own list would keep a dangling pointer.
  const auto list = byType.find(typeid(component));
  if (list != byType.end()) Erase(list->second, &component);
}

const std::vector<const ComponentIndex::List*>& ComponentIndex::KindsOf(size_t slot,
                                                                        bool (*isKind)(Component*)) const {
  if (kindKnown.size() <= slot) kindKnown.resize(slot + 1, false);
  if (kinds.size() <= slot) kinds.resize(slot + 1);
  std::vector<const List*>& lists = kinds[slot];
  if (kindKnown[slot]) return lists;
  lists.clear();
  // One exact type per list: its first component answers for all of them.
  for (const auto& [type, list] : byType)
    if (!list.empty() && isKind(list.front())) lists.push_back(&list);
  kindKnown[slot] = true;
  return lists;
}
