#pragma once
// A self-describing byte form of one registered value that is not an engine object: a
// magic tag, then JSON naming the value's full type and holding its stored fields. Used
// for interface-typed fields whose value is a plain object; kept as Base64 text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine {

// A heap object of a registered type, owned until released.
class OwnedValue {
 public:
  OwnedValue() = default;
  OwnedValue(const Reflection::TypeInfo* type, void* object) : _type(type), _object(object) {}
  ~OwnedValue() { Destroy(); }
  OwnedValue(OwnedValue&& other) noexcept : _type(other._type), _object(other._object) { other._object = nullptr; }
  OwnedValue& operator=(OwnedValue&& other) noexcept;
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;

  const Reflection::TypeInfo* Type() const { return _type; }
  void* Object() const { return _object; }
  explicit operator bool() const { return _object != nullptr; }
  void* Release() {
    void* object = _object;
    _object = nullptr;
    return object;
  }

 private:
  void Destroy() {
    if (_object && _type) _type->DestroyRaw(_object);
    _object = nullptr;
  }
  const Reflection::TypeInfo* _type = nullptr;
  void* _object = nullptr;
};

class ObjectSerializer {
 public:
  static constexpr std::string_view Magic = "VOS1";

  // Throws Json::JsonError when the value's type is not registered, or when its form is
  // beyond `limits`, which Deserialize reads it under.
  std::vector<std::uint8_t> Serialize(const Reflection::Instance& value) const;
  // A new object of the named type with its defaults, overwritten by the stored fields.
  // Throws Json::JsonError naming `where` for bytes that are not such a form.
  OwnedValue Deserialize(const std::vector<std::uint8_t>& bytes, const std::string& where = "value") const;

  std::string SerializeToBase64(const Reflection::Instance& value) const;
  OwnedValue DeserializeFromBase64(std::string_view text, const std::string& where = "value") const;

  // Bounds for decoding stored text, which may come from a file; encoding keeps to them.
  Json::Limits limits;
};

}  // namespace Vorn::Engine
