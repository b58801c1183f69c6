// Converts registered component fields to and from JSON, for scene files and the state dump.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/registry.h"

class GameObject;

// Finds the object that a reference string names ("Canvas/GamePanel", "Robot", "#BoxSummation").
using ObjectResolver = std::function<GameObject*(const std::string& reference)>;

nlohmann::json FieldToJson(const FieldInfo& field, Component& component);
// Writes `value` into the field; returns an empty string or the reason it was refused.
std::string FieldFromJson(const FieldInfo& field, Component& component, const nlohmann::json& value,
                          const ObjectResolver& resolve);
