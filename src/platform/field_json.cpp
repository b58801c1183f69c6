// The JSON forms of field values; scene loading and the dump both go through these, so they always agree.
#include "platform/field_json.h"

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/game_object.h"

using nlohmann::json;

namespace {

// Reads n consecutive floats starting at v; callers pass the address of a vector's or colour's
// first member.
json VectorToJson(const float* v, int n) {
  json out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(v[i]);
  return out;
}

// Slots of `out` beyond the array's length are not touched, so the caller's earlier values serve
// as defaults for optional trailing numbers.
std::string ReadFloats(const json& value, float* out, int minCount, int maxCount) {
  if (!value.is_array() || static_cast<int>(value.size()) < minCount || static_cast<int>(value.size()) > maxCount)
    return "expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers";
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return "expected numbers";
    out[i] = value[i].get<float>();
  }
  return "";
}

std::string ReadHexColor(const std::string& hex, Color& color) {
  static const char* SHAPE = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
  // The length test comes first, so hex[0] is read only from a string that has characters.
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return SHAPE;
  // Checked first: the number parse would stop at the first stray character, or throw before the first digit.
  if (hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return SHAPE;
  unsigned long bits = std::stoul(hex.substr(1), nullptr, 16);
  // Six digits get an opaque alpha appended, so both forms unpack alike: "#ff8000" becomes
  // 0xff8000ff, giving red 1, green 128/255 (about 0.502), blue 0 and alpha 1.
  if (hex.size() == 7) bits = (bits << 8) | 0xff;
  color = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f, ((bits >> 8) & 0xff) / 255.0f,
           (bits & 0xff) / 255.0f};
  return "";
}

// A template without a parent is named "#" plus its name; any other object, including a child
// inside a template, is named by its path.
std::string ObjectReference(GameObject* object) {
  if (!object) return "";
  return object->IsTemplate() && !object->Parent() ? "#" + object->name : object->Path();
}

// Both arms are wrapped in json because the conditional operator needs one common type.
void WriteReferenceTo(GameObject* object, json& out) { out = object ? json(ObjectReference(object)) : json(nullptr); }

// Null leaves the reference empty; a name must lead to an object.
std::string ResolveReference(const json& in, const ObjectResolver& resolve, GameObject*& target) {
  // Cleared first, so callers can tell the outcomes apart: JSON null gives no target and no
  // problem, while a failure gives no target and a reason.
  target = nullptr;
  if (in.is_null()) return "";
  if (!in.is_string()) return "expected a reference string";
  target = resolve(in.get<std::string>());
  return target ? "" : "broken reference \"" + in.get<std::string>() + "\"";
}

template <class Resource>
void WriteNames(const std::vector<Resource>& list, json& out) {
  out = json::array();
  for (auto& resource : list) out.push_back(resource.name);
}

template <class Resource>
std::string ReadNames(std::vector<Resource>& list, const json& in) {
  static const char* SHAPE = "expected an array of resource names";
  if (!in.is_array()) return SHAPE;
  // All elements are checked before the list is cleared, so one wrong element leaves the old list
  // whole.
  for (auto& name : in)
    if (!name.is_string()) return SHAPE;
  list.clear();
  for (auto& name : in) list.push_back({name.get<std::string>()});
  return "";
}

std::string ReadName(std::string& name, const json& in) {
  if (!in.is_string()) return "expected a resource name";
  name = in.get<std::string>();
  return "";
}

}  // namespace

namespace field_json {

void Write(bool value, json& out) { out = value; }
void Write(int value, json& out) { out = value; }
void Write(float value, json& out) { out = value; }
void Write(const std::string& value, json& out) { out = value; }
void Write(const Vector2& value, json& out) { out = VectorToJson(&value.x, 2); }
void Write(const Vector3& value, json& out) { out = VectorToJson(&value.x, 3); }
void Write(const Color& value, json& out) { out = VectorToJson(&value.r, 4); }
void Write(const Sprite& value, json& out) { out = value.name; }
void Write(const AudioClip& value, json& out) { out = value.name; }
void Write(const std::vector<Sprite>& value, json& out) { WriteNames(value, out); }
void Write(const std::vector<AudioClip>& value, json& out) { WriteNames(value, out); }
void Write(const ObjectRef& value, json& out) { WriteReferenceTo(value.get(), out); }
// Only the owning object is written, not the component's type; ReadComponent gets the type from
// the field being read.
void WriteComponent(const Component* value, json& out) { WriteReferenceTo(value ? value->gameObject : nullptr, out); }

std::string Read(bool& value, const json& in, const ObjectResolver&) {
  if (!in.is_boolean()) return "expected true or false";
  value = in.get<bool>();
  return "";
}

std::string Read(int& value, const json& in, const ObjectResolver&) {
  // A number written with a fraction is refused even when whole, such as 3.0.
  if (!in.is_number_integer()) return "expected a whole number";
  value = in.get<int>();
  return "";
}

std::string Read(float& value, const json& in, const ObjectResolver&) {
  // Whole numbers pass too, so 5 reads as 5.0.
  if (!in.is_number()) return "expected a number";
  value = in.get<float>();
  return "";
}

std::string Read(std::string& value, const json& in, const ObjectResolver&) {
  if (!in.is_string()) return "expected a string";
  value = in.get<std::string>();
  return "";
}

std::string Read(Vector2& value, const json& in, const ObjectResolver&) { return ReadFloats(in, &value.x, 2, 2); }
// The third number is optional: [1, 2] sets x and y and leaves z as it was.
std::string Read(Vector3& value, const json& in, const ObjectResolver&) { return ReadFloats(in, &value.x, 2, 3); }

std::string Read(Color& value, const json& in, const ObjectResolver&) {
  if (in.is_string()) return ReadHexColor(in.get<std::string>(), value);
  // Numbers go to a temporary, so a failed read leaves the colour alone, and a three-number array
  // gets alpha 1.
  float c[4] = {1, 1, 1, 1};
  std::string problem = ReadFloats(in, c, 3, 4);
  if (problem.empty()) value = {c[0], c[1], c[2], c[3]};
  return problem;
}

std::string Read(Sprite& value, const json& in, const ObjectResolver&) { return ReadName(value.name, in); }
std::string Read(AudioClip& value, const json& in, const ObjectResolver&) { return ReadName(value.name, in); }
std::string Read(std::vector<Sprite>& value, const json& in, const ObjectResolver&) { return ReadNames(value, in); }
std::string Read(std::vector<AudioClip>& value, const json& in, const ObjectResolver&) { return ReadNames(value, in); }

std::string Read(ObjectRef& value, const json& in, const ObjectResolver& resolve) {
  GameObject* target = nullptr;
  std::string problem = ResolveReference(in, resolve, target);
  // JSON null succeeds without assigning, so the reference keeps what it held before.
  if (target) value = ObjectRef(target);
  return problem;
}

std::string ReadComponent(Component*& found, std::type_index type, const json& in, const ObjectResolver& resolve) {
  GameObject* target = nullptr;
  std::string problem = ResolveReference(in, resolve, target);
  // Covers both JSON null, where `problem` is "", and a reference that failed to resolve.
  if (!target) return problem;
  found = target->GetComponent(type);
  // A target exists only when `in` was a string, so get<std::string>() cannot throw here.
  return found ? "" : "\"" + in.get<std::string>() + "\" has no component of the field's type";
}

std::string ReadDocument(std::string& value, const json& in) {
  // The parsed document is stored as compact text, whatever whitespace the source had. No JSON
  // shape is refused.
  value = in.dump();
  return "";
}

void StartArray(json& out) { out = json::array(); }

json& AppendElement(json& array) {
  // The null is a placeholder for the caller to overwrite. The returned reference holds only until
  // the next append, which may move the elements, so each element must be written before another
  // is added.
  array.push_back(nullptr);
  return array.back();
}

std::string CheckArraySize(const json& in, size_t size) {
  if (in.is_array() && in.size() == size) return "";
  return "expected an array of " + std::to_string(size) + " values";
}

// The index is not checked: CheckArraySize must have accepted the array first, and the index must
// be below that size.
const json& Element(const json& array, size_t index) { return array[index]; }

// Prefixes add up for nested arrays, as in "element 2: element 0: expected a number", leading from
// the outer index to the inner one.
std::string ElementProblem(size_t index, const std::string& problem) {
  return "element " + std::to_string(index) + ": " + problem;
}

GameObject* Remapped(GameObject* target, const ObjectRemap& remap) {
  // A linear search for each reference, so the cost of a copy grows with the number of references
  // times the number of objects in the subtree.
  for (auto& [from, to] : remap)
    if (from == target) return to;
  return target;
}

Component* RemappedComponent(Component* target, const ObjectRemap& remap) {
  if (!target) return nullptr;
  GameObject* owner = Remapped(target->gameObject, remap);
  // An owner that maps to itself lies outside the copied subtree, so the very same component is
  // kept. Otherwise the lookup on the copy uses the type recorded in the target's typeInfo.
  return owner == target->gameObject ? target : owner->GetComponent(target->typeInfo->type);
}

}  // namespace field_json
