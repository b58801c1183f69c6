// The JSON form of each value a registered field can hold, for scene files and the state dump.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math_types.h"
#include "platform/ref.h"

class Component;

// Finds the object that a reference string names ("Canvas/GamePanel", "Robot", "#BoxSummation").
using ObjectResolver = std::function<GameObject*(const std::string& reference)>;
// Each object of a copied subtree and its copy: a reference into the subtree points at the copy.
using ObjectRemap = std::vector<std::pair<const GameObject*, GameObject*>>;

// Every Read leaves the value as it was when the JSON does not fit, and returns the reason; else "".
namespace field_json {

void Write(bool value, nlohmann::json& out);
void Write(int value, nlohmann::json& out);
void Write(float value, nlohmann::json& out);
void Write(const std::string& value, nlohmann::json& out);
void Write(const Vector2& value, nlohmann::json& out);
void Write(const Vector3& value, nlohmann::json& out);
void Write(const Color& value, nlohmann::json& out);
void Write(const Sprite& value, nlohmann::json& out);
void Write(const AudioClip& value, nlohmann::json& out);
void Write(const std::vector<Sprite>& value, nlohmann::json& out);
void Write(const std::vector<AudioClip>& value, nlohmann::json& out);
void Write(const ObjectRef& value, nlohmann::json& out);
void WriteComponent(const Component* value, nlohmann::json& out);

std::string Read(bool& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(int& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(float& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(std::string& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(Vector2& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(Vector3& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(Color& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(Sprite& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(AudioClip& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(std::vector<Sprite>& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(std::vector<AudioClip>& value, const nlohmann::json& in, const ObjectResolver& resolve);
std::string Read(ObjectRef& value, const nlohmann::json& in, const ObjectResolver& resolve);
// A reference to the component of exactly `type` on the named object; null JSON leaves `found` as it was.
std::string ReadComponent(Component*& found, std::type_index type, const nlohmann::json& in,
                          const ObjectResolver& resolve);
// A std::string holding a whole JSON document (an animation controller), whatever its shape.
std::string ReadDocument(std::string& value, const nlohmann::json& in);

// For fixed arrays, whose elements are written and read one by one.
void StartArray(nlohmann::json& out);
nlohmann::json& AppendElement(nlohmann::json& array);
std::string CheckArraySize(const nlohmann::json& in, size_t size);
const nlohmann::json& Element(const nlohmann::json& array, size_t index);
std::string ElementProblem(size_t index, const std::string& problem);

// Where a reference lands in a copy of a subtree: the matching copy, or the same object outside it.
GameObject* Remapped(GameObject* target, const ObjectRemap& remap);
// The same for a component: the copy's component of the same type.
Component* RemappedComponent(Component* target, const ObjectRemap& remap);

}  // namespace field_json
