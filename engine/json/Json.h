#pragma once
// JSON of reflected objects, both directions from one field description. Writing emits
// the stored fields, base class first, each class in declaration order. Reading
// overwrites: members present replace the current values, absent members keep them,
// unknown members are ignored. Text from outside is parsed with bounds on size, nesting,
// string length and element count; every error names the JSON path of the bad entry.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Json {

// Keeps members in the order they were written.
using Value = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
 public:
  JsonError(const std::string& message, std::string path)
      : std::runtime_error(path.empty() ? message : path + ": " + message), _path(std::move(path)) {}
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

struct Limits {
  std::size_t maxBytes = 64u << 20;
  std::size_t maxDepth = 64;
  std::size_t maxStringLength = 16u << 20;
  // Values of all kinds in one document.
  std::size_t maxElements = 4u << 20;
};

// What a parse did, for tests that hold reading to work in proportion to the text.
struct ParseWork {
  std::size_t values = 0;  // values made, containers included
  std::size_t visits = 0;  // values made plus every member looked at to place one
};

// Parses outside text in time linear in its size. Throws JsonError naming `source` and the
// position. `work`, when given, receives the counts of the parse, also of a failed one.
Value Parse(std::string_view text, const Limits& limits = {}, std::string_view source = {}, ParseWork* work = nullptr);
std::string Dump(const Value& value, int indent = -1);

// What Parse would refuse in `value` written as `textBytes` bytes of text, in the words
// Parse uses; empty when the text reads back within `limits`. Writers check their output
// with it, so that nothing they write is refused when read.
std::string BeyondLimits(const Value& value, std::size_t textBytes, const Limits& limits);

// How reference messages name an engine object: a component by its type and its scene
// object's path ("Vorn.Engine.Camera on 'Level/Rig/Eye'"), a transform or scene object by
// the path, anything else by its name and type ("'Gold' (Vorn.Game.Settings)").
std::string DescribeObject(const Object& object);

// How references to engine objects are written and read. By default an object is
// written as {"instanceID": n}, which resolves only while the program runs.
struct ObjectCodec {
  std::function<Value(const Object* object)> write;
  // Returns the object, or null for an empty reference. May throw JsonError.
  std::function<Object*(const Value& value, const std::string& path)> read;
};

struct Options {
  const Reflection::Registry* registry = nullptr;  // the global registry when null
  const ObjectCodec* objects = nullptr;
  std::size_t maxDepth = 64;
};

Value Write(const Reflection::Instance& object, const Options& options = {});
void Overwrite(const Reflection::Instance& object, const Value& json, const Options& options = {},
               const std::string& path = "$");

// On a float or double field: the value must be a finite number. Reading refuses null,
// which an unmarked field takes as NaN (the written form of a non-finite value), and a
// number beyond the type's range, naming the JSON path; the field keeps its value. For
// settings where a NaN would spread silently (sizes, distances, volumes, weights).
struct FiniteNumber final : Reflection::Attribute {};
std::shared_ptr<const Reflection::Attribute> Finite();

// Reads one field of a record with the rules of its attributes (FiniteNumber), as
// Overwrite does for each member present.
void ReadField(const Reflection::FieldInfo& field, void* address, const Value& json, const Options& options = {},
               const std::string& path = "$");

// The same for one value of a described type at `address`.
Value WriteValue(const Reflection::ValueType& type, const void* address, const Options& options = {});
void ReadValue(const Reflection::ValueType& type, void* address, const Value& json, const Options& options = {},
               const std::string& path = "$");

// The object as an Instance of its registered dynamic type; throws JsonError if the type
// is not registered.
template <class T>
Reflection::Instance InstanceOf(T& object, const Options& options = {}) {
  const auto* registry = options.registry ? options.registry : &Reflection::Registry::Global();
  const Reflection::TypeInfo* type = registry->Find(typeid(object));
  if (!type) throw JsonError("type " + Reflection::TypeNameOf(typeid(object)) + " is not registered", "$");
  void* raw;
  if constexpr (std::is_polymorphic_v<T>) {
    raw = dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(&object));
  } else {
    raw = static_cast<void*>(const_cast<std::remove_const_t<T>*>(&object));
  }
  return Reflection::Instance(raw, type);
}

template <class T>
Value Write(const T& object, const Options& options = {}) {
  return Write(InstanceOf(object, options), options);
}

template <class T>
void Overwrite(T& object, const Value& json, const Options& options = {}) {
  Overwrite(InstanceOf(object, options), json, options);
}

}  // namespace Vorn::Engine::Json
