#pragma once
// Identity and lifetime of engine objects. Anything that may be referred to from a
// setting, a field or a listener is an Object; references to it are weak Ref handles
// that read as empty once it is destroyed, so nothing dangles.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Vorn::Engine::Reflection {
template <class T>
class TypeBuilder;
}

namespace Vorn::Engine {

// Shared between an object and every handle to it; cleared when the object goes.
struct Anchor {
  void* object = nullptr;
  bool alive = true;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::int64_t InstanceID() const { return _instanceID; }
  // The live object with that instance id, or null. Ids are valid only while the program
  // runs; nothing stored relies on them across runs.
  static Object* FindByInstanceID(std::int64_t id);
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // False once the object was destroyed (or marked for destruction at the end of the frame
  // and then destroyed); handles read as empty from then on.
  bool IsAlive() const { return _anchor->alive; }

  const std::shared_ptr<Anchor>& GetAnchor() const { return _anchor; }

  static void Reflect(Reflection::TypeBuilder<Object>& t);

 private:
  friend class Application;
  friend class SceneObject;
  // Ends the object's life for every handle while its memory may still exist.
  void MarkDead() { _anchor->alive = false; }

  std::int64_t _instanceID;
  std::string _name;
  std::shared_ptr<Anchor> _anchor;
};

// A weak handle to an Object (or to an interface implemented by one). Empty when never
// set or when the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}             // NOLINT(google-explicit-constructor)
  Ref(T* object) { Reset(object); }  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    Reset(other.Get());
  }

  void Reset(T* object = nullptr) {
    _ptr = object;
    if (object) {
      const Object* owner = AsObject(object);
      _anchor = owner ? owner->GetAnchor() : nullptr;
      if (!_anchor) _ptr = nullptr;
    } else {
      _anchor.reset();
    }
  }

  T* Get() const { return (_anchor && _anchor->alive) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }
  // True when something was assigned, even if it has died since.
  bool WasAssigned() const { return _anchor != nullptr; }

  // Two handles are equal when they hold the same live object, whatever type each sees it
  // through (an interface may sit at another address inside it), or when both are empty.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return LiveAnchor() == other.LiveAnchor();
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class>
  friend class Ref;

  const Anchor* LiveAnchor() const { return (_anchor && _anchor->alive) ? _anchor.get() : nullptr; }

  static const Object* AsObject(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else {
      return dynamic_cast<const Object*>(object);
    }
  }

  std::shared_ptr<Anchor> _anchor;
  T* _ptr = nullptr;
};

// An empty reference stays empty; a dead object counts as empty.
template <class T>
bool IsAlive(const T* object) {
  if (!object) return false;
  if constexpr (std::is_base_of_v<Object, T>) {
    return object->IsAlive();
  } else {
    auto* o = dynamic_cast<const Object*>(object);
    return !o || o->IsAlive();
  }
}

}  // namespace Vorn::Engine
