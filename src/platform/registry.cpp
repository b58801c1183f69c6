// Lookup of registered component types by name and by C++ type.
#include "platform/registry.h"

// Looks up component types in one registry, built on first use, and their fields and methods by
// name; a miss gives null.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  for (auto& t : types)
    if (t->name == name) return t.get();
  return nullptr;
}

// A class added under two names yields the entry added first.
const TypeInfo* Registry::Find(std::type_index type) const {
  for (auto& t : types)
    if (t->type == type) return t.get();
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// The casts inside are unchecked; members that Reflect did not declare keep their values.
void TypeInfo::CopyFields(const Component& from, Component& to, const ObjectRemap& remap) const {
  for (auto& f : fields) f.copy(from, to, remap);
}

// A name declared twice keeps the last method, whereas FindField returns the first field.
const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
  auto it = methods.find(methodName);
  return it == methods.end() ? nullptr : &it->second;
}
