#pragma once
// A field that refers to something through an interface: either a live engine object (a
// weak handle, empty once it dies) or a plain value the field owns. The JSON of stored
// fields skips it; components keep such fields in their own interface tables.

#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/runtime/Object.h"

namespace Vorn::Engine::Reflection {

template <class T>
class InterfaceRef {
  static_assert(std::is_polymorphic_v<T>, "an interface has virtual members");

 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}           // NOLINT(google-explicit-constructor)
  InterfaceRef(T* object) { Set(object); }  // NOLINT(google-explicit-constructor)

  // An engine object implementing T; anything else is refused (false) and leaves it empty.
  bool Set(T* object) {
    Reset();
    if (!object) return true;
    if (!dynamic_cast<const Engine::Object*>(object)) return false;
    _object.Reset(object);
    return true;
  }
  // A plain value owned by the field.
  void SetValue(std::shared_ptr<T> value) {
    Reset();
    _value = std::move(value);
  }
  void Reset() {
    _object.Reset();
    _value.reset();
  }

  T* Get() const { return _value ? _value.get() : _object.Get(); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }
  // The engine object held, when alive; null for a plain value or an empty field.
  Engine::Object* AsObject() const {
    T* object = _object.Get();
    return object ? dynamic_cast<Engine::Object*>(object) : nullptr;
  }
  const std::shared_ptr<T>& Value() const { return _value; }

 private:
  Ref<T> _object;
  std::shared_ptr<T> _value;
};

// What code that only knows a field's description needs of an InterfaceRef.
struct InterfaceOps {
  std::type_index target = typeid(void);
  Engine::Object* (*getObject)(const void* field) = nullptr;
  // Refuses (false) an object that does not implement the interface.
  bool (*setObject)(void* field, Engine::Object* object) = nullptr;
  // The plain value as a pointer to its most derived object, and that object's type.
  void* (*getValue)(const void* field) = nullptr;
  std::type_index (*valueType)(const void* field) = nullptr;
  // Adopts a plain value: `interfacePart` points into the object that `owner` keeps alive.
  void (*adoptValue)(void* field, std::shared_ptr<void> owner, void* interfacePart) = nullptr;
  void (*reset)(void* field) = nullptr;
};

template <class T>
struct IsInterfaceRef : std::false_type {};
template <class T>
struct IsInterfaceRef<InterfaceRef<T>> : std::true_type {
  using Element = T;
};

template <class T>
const InterfaceOps& InterfaceOpsOf() {
  static const InterfaceOps ops = [] {
    InterfaceOps o;
    o.target = typeid(T);
    o.getObject = [](const void* f) { return static_cast<const InterfaceRef<T>*>(f)->AsObject(); };
    o.setObject = [](void* f, Engine::Object* object) {
      auto& field = *static_cast<InterfaceRef<T>*>(f);
      if (!object) {
        field.Reset();
        return true;
      }
      T* t = dynamic_cast<T*>(object);
      if (!t) return false;
      return field.Set(t);
    };
    o.getValue = [](const void* f) -> void* {
      const auto& value = static_cast<const InterfaceRef<T>*>(f)->Value();
      return value ? dynamic_cast<void*>(value.get()) : nullptr;
    };
    o.valueType = [](const void* f) -> std::type_index {
      const auto& value = static_cast<const InterfaceRef<T>*>(f)->Value();
      if (!value) return typeid(void);
      return typeid(*value);
    };
    o.adoptValue = [](void* f, std::shared_ptr<void> owner, void* part) {
      static_cast<InterfaceRef<T>*>(f)->SetValue(std::shared_ptr<T>(std::move(owner), static_cast<T*>(part)));
    };
    o.reset = [](void* f) { static_cast<InterfaceRef<T>*>(f)->Reset(); };
    return o;
  }();
  return ops;
}

}  // namespace Vorn::Engine::Reflection
