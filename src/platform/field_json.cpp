// One switch per direction over the field types, so scene loading and the dump always agree.
#include "platform/field_json.h"

#include "platform/component.h"
#include "platform/game_object.h"

using nlohmann::json;

namespace {

json VectorToJson(const float* v, int n) {
  json out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(v[i]);
  return out;
}

std::string ReadFloats(const json& value, float* out, int minCount, int maxCount) {
  if (!value.is_array() || static_cast<int>(value.size()) < minCount || static_cast<int>(value.size()) > maxCount)
    return "expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers";
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return "expected numbers";
    out[i] = value[i].get<float>();
  }
  return "";
}

std::string ReadColor(const json& value, Color& color) {
  if (value.is_string()) {
    std::string hex = value.get<std::string>();
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    unsigned long bits = std::stoul(hex.substr(1), nullptr, 16);
    if (hex.size() == 7) bits = (bits << 8) | 0xff;
    color = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f, ((bits >> 8) & 0xff) / 255.0f,
             (bits & 0xff) / 255.0f};
    return "";
  }
  float c[4] = {1, 1, 1, 1};
  std::string error = ReadFloats(value, c, 3, 4);
  if (error.empty()) color = {c[0], c[1], c[2], c[3]};
  return error;
}

std::string ObjectReference(GameObject* object) {
  if (!object) return "";
  return object->IsTemplate() && !object->Parent() ? "#" + object->name : object->Path();
}

json ElementToJson(FieldType type, void* p) {
  switch (type) {
    case FieldType::Bool: return *static_cast<bool*>(p);
    case FieldType::Int: return *static_cast<int*>(p);
    case FieldType::Float: return *static_cast<float*>(p);
    case FieldType::String: return *static_cast<std::string*>(p);
    case FieldType::Json: return nullptr;
    case FieldType::Vector2: return VectorToJson(&static_cast<Vector2*>(p)->x, 2);
    case FieldType::Vector3: return VectorToJson(&static_cast<Vector3*>(p)->x, 3);
    case FieldType::Color: return VectorToJson(&static_cast<Color*>(p)->r, 4);
    case FieldType::Object: {
      GameObject* o = static_cast<ObjectRef*>(p)->get();
      return o ? json(ObjectReference(o)) : json(nullptr);
    }
    case FieldType::Component: {
      Component* c = static_cast<Ref<Component>*>(p)->get();
      return c ? json(ObjectReference(c->gameObject)) : json(nullptr);
    }
    case FieldType::Sprite: return static_cast<Sprite*>(p)->name;
    case FieldType::AudioClip: return static_cast<AudioClip*>(p)->name;
    case FieldType::SpriteList: {
      json out = json::array();
      for (auto& s : *static_cast<std::vector<Sprite>*>(p)) out.push_back(s.name);
      return out;
    }
    case FieldType::AudioClipList: {
      json out = json::array();
      for (auto& s : *static_cast<std::vector<AudioClip>*>(p)) out.push_back(s.name);
      return out;
    }
  }
  return nullptr;
}

size_t ElementSize(FieldType type) {
  switch (type) {
    case FieldType::Bool: return sizeof(bool);
    case FieldType::Int: return sizeof(int);
    case FieldType::Float: return sizeof(float);
    case FieldType::Vector2: return sizeof(Vector2);
    case FieldType::Vector3: return sizeof(Vector3);
    case FieldType::Color: return sizeof(Color);
    case FieldType::Object: return sizeof(ObjectRef);
    case FieldType::Component: return sizeof(Ref<Component>);
    case FieldType::String: return sizeof(std::string);
    default: return 0;
  }
}

std::string ElementFromJson(const FieldInfo& field, void* p, const json& value, const ObjectResolver& resolve) {
  switch (field.type) {
    case FieldType::Bool:
      if (!value.is_boolean()) return "expected true or false";
      *static_cast<bool*>(p) = value.get<bool>();
      return "";
    case FieldType::Int:
      if (!value.is_number_integer()) return "expected a whole number";
      *static_cast<int*>(p) = value.get<int>();
      return "";
    case FieldType::Float:
      if (!value.is_number()) return "expected a number";
      *static_cast<float*>(p) = value.get<float>();
      return "";
    case FieldType::String:
      if (!value.is_string()) return "expected a string";
      *static_cast<std::string*>(p) = value.get<std::string>();
      return "";
    case FieldType::Json: *static_cast<std::string*>(p) = value.dump(); return "";
    case FieldType::Vector2: return ReadFloats(value, &static_cast<Vector2*>(p)->x, 2, 2);
    case FieldType::Vector3: return ReadFloats(value, &static_cast<Vector3*>(p)->x, 2, 3);
    case FieldType::Color: return ReadColor(value, *static_cast<Color*>(p));
    case FieldType::Object:
    case FieldType::Component: {
      if (value.is_null()) return "";
      if (!value.is_string()) return "expected a reference string";
      GameObject* target = resolve(value.get<std::string>());
      if (!target) return "broken reference \"" + value.get<std::string>() + "\"";
      if (field.type == FieldType::Object) {
        *static_cast<ObjectRef*>(p) = ObjectRef(target);
        return "";
      }
      Component* c = target->GetComponent(field.refType);
      if (!c) return "\"" + value.get<std::string>() + "\" has no component of the field's type";
      *static_cast<Ref<Component>*>(p) = Ref<Component>(c);
      return "";
    }
    case FieldType::Sprite:
    case FieldType::AudioClip:
      if (!value.is_string()) return "expected a resource name";
      *static_cast<std::string*>(p) = value.get<std::string>();  // both wrap exactly one string
      return "";
    case FieldType::SpriteList:
    case FieldType::AudioClipList: {
      if (!value.is_array()) return "expected an array of resource names";
      std::vector<std::string> names;
      for (auto& v : value) {
        if (!v.is_string()) return "expected an array of resource names";
        names.push_back(v.get<std::string>());
      }
      if (field.type == FieldType::SpriteList) {
        auto& list = *static_cast<std::vector<Sprite>*>(p);
        list.clear();
        for (auto& n : names) list.push_back({n});
      } else {
        auto& list = *static_cast<std::vector<AudioClip>*>(p);
        list.clear();
        for (auto& n : names) list.push_back({n});
      }
      return "";
    }
  }
  return "unsupported field type";
}

}  // namespace

json FieldToJson(const FieldInfo& field, Component& component) {
  auto* base = static_cast<char*>(field.address(component));
  if (field.count <= 1) return ElementToJson(field.type, base);
  json out = json::array();
  for (size_t i = 0; i < field.count; ++i) out.push_back(ElementToJson(field.type, base + i * ElementSize(field.type)));
  return out;
}

std::string FieldFromJson(const FieldInfo& field, Component& component, const json& value,
                          const ObjectResolver& resolve) {
  auto* base = static_cast<char*>(field.address(component));
  if (field.count <= 1) return ElementFromJson(field, base, value, resolve);
  if (!value.is_array() || value.size() != field.count)
    return "expected an array of " + std::to_string(field.count) + " values";
  for (size_t i = 0; i < field.count; ++i) {
    std::string error = ElementFromJson(field, base + i * ElementSize(field.type), value[i], resolve);
    if (!error.empty()) return "element " + std::to_string(i) + ": " + error;
  }
  return "";
}
