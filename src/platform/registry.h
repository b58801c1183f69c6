// The component registry: each type's name, factory, configurable fields and methods callable by name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/math_types.h"
#include "platform/ref.h"

class Component;

enum class FieldType {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,
  Object,         // Ref<GameObject>: a path in the scene, or "#Name" for a template
  Component,      // Ref<T>: a path; the component of the field's type on that object
  Sprite,
  AudioClip,
  SpriteList,     // std::vector<Sprite>
  AudioClipList,  // std::vector<AudioClip>
  Json,           // std::string holding a JSON document (animation controllers)
};

struct FieldInfo {
  std::string name;
  FieldType type = FieldType::Int;
  size_t count = 1;                     // >1 for fixed arrays (std::array) of Bool, Int, Float, Vector3
  std::type_index refType = typeid(void);  // for FieldType::Component: the referenced component's type
  std::function<void*(Component&)> address;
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
struct FieldTraits;
template <> struct FieldTraits<bool> { static constexpr FieldType type = FieldType::Bool; };
template <> struct FieldTraits<int> { static constexpr FieldType type = FieldType::Int; };
template <> struct FieldTraits<float> { static constexpr FieldType type = FieldType::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldType type = FieldType::String; };
template <> struct FieldTraits<Vector2> { static constexpr FieldType type = FieldType::Vector2; };
template <> struct FieldTraits<Vector3> { static constexpr FieldType type = FieldType::Vector3; };
template <> struct FieldTraits<Color> { static constexpr FieldType type = FieldType::Color; };
template <> struct FieldTraits<ObjectRef> { static constexpr FieldType type = FieldType::Object; };
template <> struct FieldTraits<Sprite> { static constexpr FieldType type = FieldType::Sprite; };
template <> struct FieldTraits<AudioClip> { static constexpr FieldType type = FieldType::AudioClip; };
template <> struct FieldTraits<std::vector<Sprite>> { static constexpr FieldType type = FieldType::SpriteList; };
template <> struct FieldTraits<std::vector<AudioClip>> { static constexpr FieldType type = FieldType::AudioClipList; };

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  template <class M>
  TypeBuilder& Field(const char* name, M T::*member) {
    FieldInfo field;
    field.name = name;
    field.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    Describe<M>(field);
    info.fields.push_back(std::move(field));
    return *this;
  }

  // A std::string member that holds a JSON document.
  TypeBuilder& JsonField(const char* name, std::string T::*member) {
    Field(name, member);
    info.fields.back().type = FieldType::Json;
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
  template <class M>
  static void Describe(FieldInfo& field) {
    if constexpr (std::is_enum_v<M>) {
      static_assert(sizeof(M) == sizeof(int), "enum fields are stored as int");
      field.type = FieldType::Int;
    } else if constexpr (IsArray<M>::value) {
      using E = typename M::value_type;
      Describe<E>(field);
      field.count = std::tuple_size<M>::value;
      auto inner = field.address;
      field.address = [inner](Component& c) -> void* { return static_cast<M*>(inner(c))->data(); };
    } else if constexpr (IsComponentRef<M>::value) {
      field.type = FieldType::Component;
      field.refType = typeid(typename IsComponentRef<M>::Target);
    } else {
      field.type = FieldTraits<M>::type;
    }
  }

  template <class M> struct IsArray : std::false_type {};
  template <class E, size_t N> struct IsArray<std::array<E, N>> : std::true_type {};
  template <class M> struct IsComponentRef : std::false_type {};
  template <class C> struct IsComponentRef<Ref<C>> : std::bool_constant<!std::is_same_v<C, GameObject>> {
    using Target = C;
  };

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
