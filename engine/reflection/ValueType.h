#pragma once
// What a reflected field holds, described once per C++ type. One description drives the
// stored forms (JSON of actions, records and scene files), copying, wiring and tools.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflection/InterfaceRef.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Identifier.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine::Reflection {

enum class ValueKind {
  Bool,
  Int32,
  Int64,
  Float,
  Double,
  String,
  Identifier,      // Engine::Identifier: a string in every stored form, 16 bytes in memory
  NullableString,  // std::optional<std::string>: a string that may be an empty reference
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Color,
  Record,         // a registered record held by value
  RecordPointer,  // std::shared_ptr<Record>, empty until made
  ObjectRef,      // Ref<T>: a weak handle to an engine object
  List,           // std::vector<element>, or a std::shared_ptr to one (a list object shared by owners)
  Opaque,         // anything else; never stored
};

std::string_view ToString(ValueKind kind);

struct ValueType {
  ValueKind kind = ValueKind::Opaque;
  std::type_index cpp = typeid(void);
  // Record, RecordPointer, ObjectRef: the class held or pointed to.
  std::type_index target = typeid(void);
  // List: the element description.
  const ValueType* element = nullptr;
  // ObjectRef: whether the target class is an engine component.
  bool targetIsComponent = false;
  // InterfaceRef<T> (kind Opaque: not in the JSON of stored fields): its operations.
  const InterfaceOps* interfaceOps = nullptr;

  // List operations.
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;
  void* (*listAt)(void*, std::size_t) = nullptr;
  // Enum operations on the underlying integer.
  std::int64_t (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, std::int64_t) = nullptr;
  // RecordPointer operations: the held object (as a pointer to its target class, or null),
  // its dynamic type, making a fresh target object in the field, and emptying it.
  void* (*pointerGet)(const void*) = nullptr;
  std::type_index (*pointerDynamicType)(const void*) = nullptr;
  void* (*pointerMake)(void*) = nullptr;
  void (*pointerReset)(void*) = nullptr;
  // ObjectRef operations. Set refuses (returns false) an object that is not a target.
  Object* (*refGet)(const void*) = nullptr;
  bool (*refSet)(void*, Object*) = nullptr;
  bool (*refAccepts)(const Object*) = nullptr;
  // Record (by value) and RecordPointer targets: pointer adjustment is identity because the
  // target class is exactly the registered one.

  // A readable name of the declared type ("int", "list<float>", "Vorn.Core.Base.OutputCorePort").
  std::string Name() const;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
// A list held through a shared pointer, so that several owners can hold the same list
// object; its stored form is the list's, and reading into an empty pointer makes the list.
template <class T>
struct IsSharedList : std::false_type {};
template <class E, class A>
struct IsSharedList<std::shared_ptr<std::vector<E, A>>> : std::true_type {
  using List = std::vector<E, A>;
  using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};

template <class T>
const ValueType& ValueTypeOf();

namespace Detail {

template <class T>
ValueType Describe() {
  ValueType v;
  v.cpp = typeid(T);
  if constexpr (requires { typename T::ReflectedAs; }) {
    // A wrapper that the registry treats as the type it derives from (its first base, at
    // the wrapper's own address), such as an injected reference: described as that type.
    static_assert(std::is_base_of_v<typename T::ReflectedAs, T>, "ReflectedAs names the wrapper's base");
    v = Describe<typename T::ReflectedAs>();
    v.cpp = typeid(T);
  } else if constexpr (std::is_same_v<T, bool>) {
    v.kind = ValueKind::Bool;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    v.kind = ValueKind::Int32;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    v.kind = ValueKind::Int64;
  } else if constexpr (std::is_same_v<T, float>) {
    v.kind = ValueKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    v.kind = ValueKind::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    v.kind = ValueKind::String;
  } else if constexpr (std::is_same_v<T, Identifier>) {
    v.kind = ValueKind::Identifier;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    v.kind = ValueKind::NullableString;
  } else if constexpr (std::is_enum_v<T>) {
    v.kind = ValueKind::Enum;
    v.enumGet = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
    v.enumSet = [](void* p, std::int64_t value) { *static_cast<T*>(p) = static_cast<T>(value); };
  } else if constexpr (std::is_same_v<T, Vec2>) {
    v.kind = ValueKind::Vec2;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    v.kind = ValueKind::Vec3;
  } else if constexpr (std::is_same_v<T, Vec4>) {
    v.kind = ValueKind::Vec4;
  } else if constexpr (std::is_same_v<T, Quat>) {
    v.kind = ValueKind::Quat;
  } else if constexpr (std::is_same_v<T, Color>) {
    v.kind = ValueKind::Color;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    v.kind = ValueKind::List;
    v.element = &ValueTypeOf<E>();
    v.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
    v.listResize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
    v.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
  } else if constexpr (IsSharedList<T>::value) {
    using L = typename IsSharedList<T>::List;
    v.kind = ValueKind::List;
    v.element = &ValueTypeOf<typename IsSharedList<T>::Element>();
    v.listSize = [](const void* p) -> std::size_t {
      const auto& sp = *static_cast<const T*>(p);
      return sp ? sp->size() : 0;
    };
    v.listResize = [](void* p, std::size_t n) {
      auto& sp = *static_cast<T*>(p);
      if (!sp) sp = std::make_shared<L>();
      sp->resize(n);
    };
    v.listAt = [](void* p, std::size_t i) -> void* { return &(**static_cast<T*>(p))[i]; };
  } else if constexpr (IsSharedPtr<T>::value) {
    using E = typename IsSharedPtr<T>::Element;
    v.kind = ValueKind::RecordPointer;
    v.target = typeid(E);
    v.pointerGet = [](const void* p) -> void* {
      return const_cast<void*>(static_cast<const void*>(static_cast<const T*>(p)->get()));
    };
    v.pointerDynamicType = [](const void* p) -> std::type_index {
      const auto& sp = *static_cast<const T*>(p);
      if (!sp) return typeid(void);
      return typeid(*sp);
    };
    if constexpr (!std::is_abstract_v<E> && std::is_default_constructible_v<E>) {
      v.pointerMake = [](void* p) -> void* {
        auto& sp = *static_cast<T*>(p);
        sp = std::make_shared<E>();
        return sp.get();
      };
    }
    v.pointerReset = [](void* p) { static_cast<T*>(p)->reset(); };
  } else if constexpr (IsRef<T>::value) {
    using E = typename IsRef<T>::Element;
    v.kind = ValueKind::ObjectRef;
    v.target = typeid(E);
    v.targetIsComponent = std::is_base_of_v<Component, E>;
    v.refGet = [](const void* p) -> Object* {
      E* e = static_cast<const T*>(p)->Get();
      if (!e) return nullptr;
      if constexpr (std::is_base_of_v<Object, E>) {
        return e;
      } else {
        return dynamic_cast<Object*>(e);
      }
    };
    v.refSet = [](void* p, Object* o) {
      auto& ref = *static_cast<T*>(p);
      if (!o) {
        ref.Reset();
        return true;
      }
      E* e = dynamic_cast<E*>(o);
      if (!e) return false;
      ref.Reset(e);
      return true;
    };
    v.refAccepts = [](const Object* o) { return o && dynamic_cast<const E*>(o) != nullptr; };
  } else if constexpr (IsInterfaceRef<T>::value) {
    v.kind = ValueKind::Opaque;
    v.target = typeid(typename IsInterfaceRef<T>::Element);
    v.interfaceOps = &InterfaceOpsOf<typename IsInterfaceRef<T>::Element>();
  } else if constexpr (std::is_class_v<T> && std::is_default_constructible_v<T>) {
    v.kind = ValueKind::Record;
    v.target = typeid(T);
  } else {
    v.kind = ValueKind::Opaque;
  }
  return v;
}

}  // namespace Detail

template <class T>
const ValueType& ValueTypeOf() {
  static const ValueType type = Detail::Describe<T>();
  return type;
}

}  // namespace Vorn::Engine::Reflection
