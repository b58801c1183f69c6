// A component's field by the name its type registers, reached as the scene loader and the state dump reach it,
// so tests can read and set what a component keeps private.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>

#include "platform/component.h"

template <class M>
M& RegisteredField(Component& component, const std::string& name) {
  const FieldInfo* field = component.typeInfo ? component.typeInfo->FindField(name) : nullptr;
  if (!field) throw std::logic_error(component.TypeName() + " registers no field " + name);
  return *std::any_cast<M*>(field->reach(component));
}
