#pragma once
// The base of every stored record: a name, a GUID, and change listeners that hear which
// property changed. Concrete records put each settable field behind a property whose
// setter calls SetField, so listeners learn the property's name; containers (model and
// list assets) hold records and store them as JSON.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/Json.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Core::Packages::ScriptableORM {

class Model;

// A change listener: the record that changed (the sender) and the changed property's name.
using PropertyChangedListener = Engine::Delegate<Model&, std::string_view>;
using PropertyChangedList = Engine::DelegateList<Model&, std::string_view>;

// A string field that may hold an empty reference, which is not the zero-length string.
// Its stored form is a string either way: an empty reference is written as "".
using NullableString = std::optional<std::string>;

// The equality SetField decides "changed" by. Floats: 0 equals -0 and NaN equals NaN, so
// writing the same NaN twice is no change. Strings are compared byte for byte; an empty
// NullableString equals only another empty one. References: the same object, a destroyed
// one counting as empty (Ref's own comparison). Everything else: operator==.
template <class T>
struct FieldEquality {
  static bool Equal(const T& a, const T& b) { return a == b; }
};

namespace Detail {
template <class F>
bool SameFloat(F a, F b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}
template <class V, int N>
bool SameComponents(const V& a, const V& b) {
  for (int i = 0; i < N; ++i) {
    if (!SameFloat(a[i], b[i])) return false;
  }
  return true;
}
// "SetSomeIntData" for the setter's signature "void ns::Record::SetSomeIntData(int)".
std::string PropertyNameOf(std::string_view functionSignature);
}  // namespace Detail

template <>
struct FieldEquality<float> {
  static bool Equal(float a, float b) { return Detail::SameFloat(a, b); }
};
template <>
struct FieldEquality<double> {
  static bool Equal(double a, double b) { return Detail::SameFloat(a, b); }
};
template <>
struct FieldEquality<Engine::Vec2> {
  static bool Equal(const Engine::Vec2& a, const Engine::Vec2& b) {
    return Detail::SameComponents<Engine::Vec2, 2>(a, b);
  }
};
template <>
struct FieldEquality<Engine::Vec3> {
  static bool Equal(const Engine::Vec3& a, const Engine::Vec3& b) {
    return Detail::SameComponents<Engine::Vec3, 3>(a, b);
  }
};
template <>
struct FieldEquality<Engine::Vec4> {
  static bool Equal(const Engine::Vec4& a, const Engine::Vec4& b) {
    return Detail::SameComponents<Engine::Vec4, 4>(a, b);
  }
};
template <>
struct FieldEquality<Engine::Quat> {
  static bool Equal(const Engine::Quat& a, const Engine::Quat& b) {
    return Detail::SameComponents<Engine::Quat, 4>(a, b);
  }
};
template <>
struct FieldEquality<Engine::Color> {
  static bool Equal(const Engine::Color& a, const Engine::Color& b) {
    return Detail::SameFloat(a.r, b.r) && Detail::SameFloat(a.g, b.g) && Detail::SameFloat(a.b, b.b) &&
           Detail::SameFloat(a.a, b.a);
  }
};

class Model {
 public:
  // Defaults: an empty name and a fresh GUID.
  Model();
  virtual ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string value) { SetField(_name, std::move(value), "Name"); }
  const std::string& Guid() const { return _guid; }
  // Gives the record a fresh GUID if it has none; keeps the one it has.
  void RegenerateGuid();

  // Calls each change listener once, in subscription order, with this record.
  virtual void OnPropertyChanged(std::string_view propertyName);

  // Appended at the end; removal takes the most recent equal registration. Listeners
  // added or removed while the record notifies take effect from the next change.
  void AddPropertyChangedListener(PropertyChangedListener listener) { _propertyChanged.Add(std::move(listener)); }
  bool RemovePropertyChangedListener(const PropertyChangedListener& listener) {
    return _propertyChanged.Remove(listener);
  }
  std::size_t PropertyChangedListenerCount() const { return _propertyChanged.Count(); }

  // A new T holding a copy of this record's stored fields, made through their JSON: same
  // name, same GUID, equal fields, no listeners; fields that are not stored keep T's
  // defaults.
  template <class T>
  std::shared_ptr<T> Clone() const;

  // The names of the record type's public properties, the most derived class first.
  std::vector<std::string_view> PublicProperties() const;

  static void Reflect(Engine::Reflection::TypeBuilder<Model>& t);

 protected:
  // Stores `value` and notifies when it differs from the field (FieldEquality); returns
  // whether it changed. Without a name, the calling setter names the property: "SetHp"
  // (or "Hp") gives "Hp".
  template <class F>
  bool SetField(F& field, std::type_identity_t<F> value, std::string_view propertyName = {},
                // The builtin rather than std::source_location: clang 14 with this
                // standard library has only the builtin.
                const char* callerFunction = __builtin_FUNCTION()) {
    if (FieldEquality<F>::Equal(field, value)) return false;
    field = std::move(value);
    if (propertyName.empty()) {
      OnPropertyChanged(Detail::PropertyNameOf(callerFunction));
    } else {
      OnPropertyChanged(propertyName);
    }
    return true;
  }

  // Adds this class's public properties; an override adds its own, then calls its base.
  virtual void AddPublicProperties(std::vector<std::string_view>& names) const;

 private:
  std::string _name;
  std::string _guid;
  PropertyChangedList _propertyChanged;
};

template <class T>
std::shared_ptr<T> Model::Clone() const {
  static_assert(std::is_base_of_v<Model, T>, "Clone<T>: T must be a record type");
  const Engine::Json::Value json = Engine::Json::Write(*this);
  auto copy = std::make_shared<T>();
  Engine::Json::Overwrite(*copy, json);
  return copy;
}

// The records of a list asset, in order. Records are shared objects: a list holds them,
// it does not own copies.
template <class T>
using ModelList = std::vector<std::shared_ptr<T>>;

}  // namespace Vorn::Core::Packages::ScriptableORM
