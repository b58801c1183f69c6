// How a field of each member type is copied and turned to and from JSON; TypeBuilder::Field picks one.
#pragma once

#include <array>
#include <vector>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/field_json.h"

// Plain values: copied as they are, their JSON forms in field_json.cpp. Enumerations travel as their number.
template <class M>
struct FieldCodec {
  static constexpr bool IS_REFERENCE = false;
  static void Copy(const M& from, M& to, const ObjectRemap&) { to = from; }

  static void ToJson(const M& value, nlohmann::json& out) {
    if constexpr (std::is_enum_v<M>) {
      field_json::Write(static_cast<int>(value), out);
    } else {
      field_json::Write(value, out);
    }
  }

  static std::string FromJson(M& value, const nlohmann::json& in, const ObjectResolver& resolve) {
    if constexpr (std::is_enum_v<M>) {
      int number = static_cast<int>(value);
      std::string problem = field_json::Read(number, in, resolve);
      if (problem.empty()) value = static_cast<M>(number);
      return problem;
    } else {
      return field_json::Read(value, in, resolve);
    }
  }
};

template <>
struct FieldCodec<ObjectRef> {
  static constexpr bool IS_REFERENCE = true;
  // Adds `slot` to `unset` when the reference points at nothing.
  static void Unset(const ObjectRef& value, int slot, std::vector<int>& unset) {
    if (!value) unset.push_back(slot);
  }
  static void Copy(const ObjectRef& from, ObjectRef& to, const ObjectRemap& remap) {
    to = ObjectRef(field_json::Remapped(from.get(), remap));
  }
  static void ToJson(const ObjectRef& value, nlohmann::json& out) { field_json::Write(value, out); }
  static std::string FromJson(ObjectRef& value, const nlohmann::json& in, const ObjectResolver& resolve) {
    return field_json::Read(value, in, resolve);
  }
};

// A component reference names its object; it holds that object's component of type C exactly.
template <class C>
struct FieldCodec<Ref<C>> {
  static constexpr bool IS_REFERENCE = true;
  static void Unset(const Ref<C>& value, int slot, std::vector<int>& unset) {
    if (!value) unset.push_back(slot);
  }
  static void Copy(const Ref<C>& from, Ref<C>& to, const ObjectRemap& remap) {
    to = Ref<C>(static_cast<C*>(field_json::RemappedComponent(from.get(), remap)));
  }
  static void ToJson(const Ref<C>& value, nlohmann::json& out) { field_json::WriteComponent(value.get(), out); }
  static std::string FromJson(Ref<C>& value, const nlohmann::json& in, const ObjectResolver& resolve) {
    Component* found = nullptr;
    std::string problem = field_json::ReadComponent(found, typeid(C), in, resolve);
    if (found) value = Ref<C>(static_cast<C*>(found));
    return problem;
  }
};

// A fixed array is a JSON array of exactly N elements, each read as its own field would be.
template <class E, size_t N>
struct FieldCodec<std::array<E, N>> {
  static constexpr bool IS_REFERENCE = FieldCodec<E>::IS_REFERENCE;
  static void Unset(const std::array<E, N>& value, int, std::vector<int>& unset) {
    for (size_t i = 0; i < N; ++i) FieldCodec<E>::Unset(value[i], static_cast<int>(i), unset);
  }
  static void Copy(const std::array<E, N>& from, std::array<E, N>& to, const ObjectRemap& remap) {
    for (size_t i = 0; i < N; ++i) FieldCodec<E>::Copy(from[i], to[i], remap);
  }
  static void ToJson(const std::array<E, N>& value, nlohmann::json& out) {
    field_json::StartArray(out);
    for (const E& element : value) FieldCodec<E>::ToJson(element, field_json::AppendElement(out));
  }
  static std::string FromJson(std::array<E, N>& value, const nlohmann::json& in, const ObjectResolver& resolve) {
    std::string problem = field_json::CheckArraySize(in, N);
    for (size_t i = 0; i < N && problem.empty(); ++i) {
      problem = FieldCodec<E>::FromJson(value[i], field_json::Element(in, i), resolve);
      if (!problem.empty()) problem = field_json::ElementProblem(i, problem);
    }
    return problem;
  }
};
