#pragma once
// JSON of reflected objects, both directions from one field description. Writing emits
// the stored fields, base class first, each class in declaration order. Reading
// overwrites: members present replace the current values, absent members keep them, and
// members the type does not know are reported to the reader's receiver of problems (or
// passed over without one). A field's declared range and finiteness are held to here, for
// every file and stored text that goes through the registry. Text from outside is parsed
// with bounds on size, nesting, string length and element count; every error names the
// JSON path of the bad entry.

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
      : std::runtime_error(path.empty() ? message : path + ": " + message), _path(std::move(path)), _message(message) {}
  const std::string& Path() const { return _path; }
  // What is wrong, without the path.
  const std::string& Message() const { return _message; }

 private:
  std::string _path;
  std::string _message;
};

// The defaults are the one set of bounds for every text the engine reads from outside and
// writes back: scene, template, data asset and controller files, the records of the
// preference store, the stored data of actions. Reading and writing hold a text to the same
// set, so what one side takes the other never refuses. 64 MiB holds some 100,000 scene
// objects as the engine writes them; each level of a scene's children nests two deeper.
// The value count never binds before the size does: every JSON value but the last takes
// at least two bytes of text, its separator included.
struct Limits {
  std::size_t maxBytes = 64u << 20;
  std::size_t maxDepth = 128;
  std::size_t maxStringLength = 16u << 20;
  // Values of all kinds in one document.
  std::size_t maxElements = (64u << 20) / 2 + 1;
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

// Receives what reading refuses or passes over, each with its JSON path: a field or list
// element whose value is refused (it keeps what it held), and a member that no field of
// the type has (with the closest field names as a hint).
using ProblemReceiver = std::function<void(const JsonError& problem)>;

struct Options {
  const Reflection::Registry* registry = nullptr;  // the global registry when null
  const ObjectCodec* objects = nullptr;
  std::size_t maxDepth = 64;
  // With a receiver, reading hands it every problem and goes on with the next member.
  // Without one, unknown members are passed over in silence, and the first refused value
  // is thrown once the rest of its object is read: one bad entry costs only itself.
  ProblemReceiver problems;
  // Whether declared ranges (Reflection::ValueRange) are held to. Files are; what a running
  // program made (in-memory copies) and the player's stored data are not judged by them.
  bool checkRanges = true;
};

Value Write(const Reflection::Instance& object, const Options& options = {});
void Overwrite(const Reflection::Instance& object, const Value& json, const Options& options = {},
               const std::string& path = "$");

// What Parse would refuse in the compact text Write would give for `object` ("its text
// would be larger than the limit of N bytes", "nesting deeper than N"); empty when it fits. Measured while writing, one
// list element at a time, and given up at the first limit passed, so a record that could never be saved again is found
// at the cost of at most the limit. Loaders of stored text use it to refuse what they could not write back.
std::string WrittenBeyondLimits(const Reflection::Instance& object, const Limits& limits, const Options& options = {});

// On a float or double field, or a vector of them (each component, each list element):
// the value must be a finite number. Reading refuses null, which an unmarked field takes as
// NaN (the written form of a non-finite value), and a number beyond the type's range,
// naming the JSON path; the field keeps its value. For settings where a NaN would spread
// silently (sizes, distances, volumes, weights). A declared range implies it.
struct FiniteNumber final : Reflection::Attribute {};
std::shared_ptr<const Reflection::Attribute> Finite();

// Reads one field of a record with the rules of its attributes (FiniteNumber, ValueRange),
// as Overwrite does for each member present; a refusal goes to the receiver, or is thrown.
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
