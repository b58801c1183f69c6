// The component registry: each type's name, factory, configurable fields and methods callable by name.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/field_codec.h"
#include "platform/field_rule.h"

class Component;

// One configurable field, with operations made where its member's type is known.
struct FieldInfo {
  std::string name;
  // Copies the value between two components of the type; references into a copied subtree follow `remap`.
  std::function<void(const Component& from, Component& to, const ObjectRemap& remap)> copy;
  // Writes the value's JSON form; empty for a field the state dump leaves out (a JSON document).
  std::function<void(const Component& component, nlohmann::json& out)> toJson;
  // Reads the value from a scene file; returns an empty string or the reason it was refused.
  std::function<std::string(Component& component, const nlohmann::json& in, const ObjectResolver& resolve)> fromJson;
  // Empty for a field without a rule; else the rule's text when the value breaks it, nullptr while it holds.
  std::function<const char*(const Component& component)> brokenRule;
  // The member itself, as a pointer of its own type in a std::any, for code that must reach a private field by
  // its registered name (tests); a wrong type is a bad_any_cast, never a reinterpretation.
  std::function<std::any(Component& component)> reach;
  // For a reference field (or a fixed array of them): which of its references point at nothing, as element
  // indices (-1 for a single reference); empty for every other field.
  std::function<std::vector<int>(const Component& component)> unsetReferences;
};

// A method callable by name: from a delayed call, a repeated call or a button binding.
struct MethodInfo {
  enum class Argument { None, Int, String } argument = Argument::None;
  std::function<void(Component&, int, const std::string&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::map<std::string, MethodInfo> methods;
  // Whether the type has a frame step and a physics step of its own; the frame loop skips the others.
  bool hasUpdate = true;
  bool hasFixedUpdate = true;
  // Engine::IsA's answers for this type, one slot per class asked about: 0 not asked yet, 1 yes, 2 no.
  mutable std::vector<uint8_t> castable;

  const FieldInfo* FindField(const std::string& fieldName) const;
  // Every field of `to` takes `from`'s value; both are components of this type.
  void CopyFields(const Component& from, Component& to, const ObjectRemap& remap = {}) const;
  const MethodInfo* FindMethod(const std::string& methodName) const;
};

template <class T>
class TypeBuilder;

class Registry {
 public:
  static Registry& Get();

  // Registers T under `name`; T::Reflect(TypeBuilder<T>&) declares its fields and methods.
  template <class T>
  void Add(const std::string& name);

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  template <class M>
  TypeBuilder& Field(const char* name, M T::*member) {
    FieldInfo& field = AddField(name, member);
    field.toJson = [member](const Component& c, nlohmann::json& out) { FieldCodec<M>::ToJson(Of(c).*member, out); };
    field.fromJson = [member](Component& c, const nlohmann::json& in, const ObjectResolver& resolve) {
      return FieldCodec<M>::FromJson(Of(c).*member, in, resolve);
    };
    return *this;
  }

  // A field whose value must keep `rule`; the code that applies the values checks it.
  template <class M>
  TypeBuilder& Field(const char* name, M T::*member, std::type_identity_t<FieldRule<M>> rule) {
    Field(name, member);
    info.fields.back().brokenRule = [member, rule](const Component& c) -> const char* {
      return rule.holds(Of(c).*member) ? nullptr : rule.text;
    };
    return *this;
  }

  // A std::string member that holds a JSON document; the dump leaves it out.
  TypeBuilder& JsonField(const char* name, std::string T::*member) {
    FieldInfo& field = AddField(name, member);
    field.fromJson = [member](Component& c, const nlohmann::json& in, const ObjectResolver&) {
      return field_json::ReadDocument(Of(c).*member, in);
    };
    return *this;
  }

  TypeBuilder& Method(const char* name, void (T::*method)()) {
    MethodInfo m;
    m.call = [method](Component& c, int, const std::string&) { (static_cast<T&>(c).*method)(); };
    info.methods[name] = std::move(m);
    return *this;
  }
  TypeBuilder& Method(const char* name, void (T::*method)(int)) {
    MethodInfo m;
    m.argument = MethodInfo::Argument::Int;
    m.call = [method](Component& c, int arg, const std::string&) { (static_cast<T&>(c).*method)(arg); };
    info.methods[name] = std::move(m);
    return *this;
  }
  TypeBuilder& Method(const char* name, void (T::*method)(std::string)) {
    MethodInfo m;
    m.argument = MethodInfo::Argument::String;
    m.call = [method](Component& c, int, const std::string& arg) { (static_cast<T&>(c).*method)(arg); };
    info.methods[name] = std::move(m);
    return *this;
  }

 private:
  static T& Of(Component& c) { return static_cast<T&>(c); }
  static const T& Of(const Component& c) { return static_cast<const T&>(c); }

  template <class M>
  FieldInfo& AddField(const char* name, M T::*member) {
    FieldInfo field;
    field.name = name;
    field.copy = [member](const Component& from, Component& to, const ObjectRemap& remap) {
      FieldCodec<M>::Copy(Of(from).*member, Of(to).*member, remap);
    };
    field.reach = [member](Component& c) { return std::any(&(static_cast<T&>(c).*member)); };
    if constexpr (FieldCodec<M>::IS_REFERENCE) {
      field.unsetReferences = [member](const Component& c) {
        std::vector<int> unset;
        FieldCodec<M>::Unset(Of(c).*member, -1, unset);
        return unset;
      };
    }
    info.fields.push_back(std::move(field));
    return info.fields.back();
  }

  TypeInfo& info;
};

template <class T>
void Registry::Add(const std::string& name) {
  if (Find(name)) return;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  // &T::Update names Component's own step unless T or a class between them declares one.
  info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  TypeBuilder<T> builder(*info);
  T::Reflect(builder);
  types.push_back(std::move(info));
}
