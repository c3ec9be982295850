/*
 * Converts reflected objects to JSON values and back, and turns JSON text into values and values
 * into text. Writing descends from WriteRecord through WriteAny and WriteValueAt; reading descends
 * from ReadRecord through ReadFieldAt to ReadAny, or to ReadRuled when the field's attributes
 * limit its numbers. While reading, refusals are gathered per member or element, so the rest is
 * still read. The size limits are applied in three places, by Builder to text being parsed, by
 * LimitWalk to a finished value and by Meter to an object being written, and the three must go on
 * counting values, levels and strings alike.
 */
#include "engine/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/reflection/ValueRange.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine::Json {

using Reflection::FieldInfo;
using Reflection::Instance;
using Reflection::Registry;
using Reflection::TypeInfo;
using Reflection::ValueKind;
using Reflection::ValueType;

namespace {

const Registry& RegistryOf(const Options& options) {
  return options.registry ? *options.registry : Registry::Global();
}

// Signed and unsigned integers share a name, because the difference lies in how the number is
// held, not in what the file says.
std::string_view KindName(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::object: return "object";
    case Value::value_t::array: return "array";
    case Value::value_t::string: return "string";
    case Value::value_t::boolean: return "boolean";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return "integer";
    case Value::value_t::number_float: return "number";
    default: return "value";
  }
}

// Does not return, which is why functions such as ReadInteger can end with a call to it and no
// return value.
[[noreturn]] void Mismatch(std::string_view expected, const Value& found, const std::string& path) {
  throw JsonError("expected " + std::string(expected) + ", found " + std::string(KindName(found)), path);
}

// Floats are written through their shortest decimal form, so 0.1f reads back as 0.1
// rather than 0.10000000149011612. Non-finite values have no JSON form and become null.
Value FloatValue(float f) {
  if (!std::isfinite(f)) return nullptr;
  // The shortest text of a float takes about fifteen characters, as in -1.1754944e-38, so it fits
  // with room to spare.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  double d = f;
  std::from_chars(buffer, end, d);
  return d;
}

double ReadNumber(const Value& v, const std::string& path) {
  // The counterpart of writing non-finite numbers as null. An infinity therefore comes back as
  // NaN, not as infinity.
  if (v.is_null()) return std::numeric_limits<double>::quiet_NaN();
  if (!v.is_number()) Mismatch("number", v, path);
  return v.get<double>();
}

std::int64_t ReadInteger(const Value& v, std::int64_t min, std::int64_t max, const std::string& path) {
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // Compared as unsigned before the conversion below, which would wrap: 18446744073709551615
    // would turn into -1 and pass as a small number. The cast of `max` needs it to be zero or
    // more, as it is for every caller here.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
      throw JsonError("integer out of range", path);
    }
    const auto i = v.get<std::int64_t>();
    if (i < min || i > max) throw JsonError("integer " + std::to_string(i) + " out of range", path);
    return i;
  }
  // A whole number in floating form counts as an integer: 3.0 and 1e3 are taken, 2.5 is refused.
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::floor(d) == d && d >= static_cast<double>(min) && d <= static_cast<double>(max)) {
      return static_cast<std::int64_t>(d);
    }
    throw JsonError("expected integer, found " + v.dump(), path);
  }
  Mismatch("integer", v, path);
}

// Needs N floats in a row at `out`. A missing member leaves its component alone, so {"x": 1} over
// (5, 6) gives (1, 6), and other members are ignored. Components are stored one at a time, so a
// caller that must keep the old value on a refusal reads into a copy.
template <int N>
void ReadComponents(float* out, const char* const (&names)[N], const Value& v, const std::string& path) {
  if (!v.is_object()) Mismatch("object", v, path);
  for (int i = 0; i < N; ++i) {
    auto it = v.find(names[i]);
    if (it != v.end()) out[i] = static_cast<float>(ReadNumber(*it, path + "." + names[i]));
  }
}

template <int N>
Value WriteComponents(const float* in, const char* const (&names)[N]) {
  Value v = Value::object();
  // Members are distinct by construction, so append without the search operator[] does.
  auto& members = v.get_ref<Value::object_t&>();
  for (int i = 0; i < N; ++i) members.emplace_back(names[i], FloatValue(in[i]));
  return v;
}

// The order of the names is the order of the floats at the address passed with them; changing one
// without the other would swap components.
constexpr const char* const Xy[] = {"x", "y"};
constexpr const char* const Xyz[] = {"x", "y", "z"};
constexpr const char* const Xyzw[] = {"x", "y", "z", "w"};
constexpr const char* const Rgba[] = {"r", "g", "b", "a"};

// Measures the compact text of what is being written as it is written, the way Parse
// would meet it, and stops the writing at the first limit passed.
class Meter {
 public:
  // Thrown to leave the recursive writing at once. It is not a std::exception, and
  // WrittenBeyondLimits turns it into its result.
  struct Full {
    std::string problem;
  };

  explicit Meter(const Limits& limits) : _limits(limits) {}

  // A value written whole (a number, a string, a vector's object), nested in what is open.
  void Whole(const Value& v) {
    // Counts, depth and string lengths come first, so a string over its limit stops here before
    // its text is measured.
    Walk(v, _level);
    Spend(v.is_string() ? TextSize(v.get_ref<const std::string&>()) : Dump(v).size());
  }
  // Counts the container itself as one value and pays for both of its brackets now, so Close has
  // only the level to undo.
  void Open() {
    Count();
    if (++_level > _limits.maxDepth) Stop("nesting deeper than " + std::to_string(_limits.maxDepth));
    Spend(2);
  }
  void Close() { --_level; }
  std::size_t Values() const { return _values; }
  // Before each member or element: its separator, and a member's name.
  void Member(std::size_t index, const std::string* key) {
    // The separator is paid by each part but the first. A second member named hp costs 6 bytes:
    // the comma, four for the quoted name and the colon.
    if (index > 0) Spend(1);
    if (key) {
      FitsString(*key);
      Spend(TextSize(*key) + 1);
    }
  }

 private:
  // `level` is the number of containers around `v`. Only values, depth and strings are checked
  // here; Whole pays for the text.
  void Walk(const Value& v, std::size_t level) {
    Count();
    if (v.is_string()) return FitsString(v.get_ref<const std::string&>());
    if (!v.is_structured()) return;
    if (level + 1 > _limits.maxDepth) Stop("nesting deeper than " + std::to_string(_limits.maxDepth));
    if (v.is_object()) {
      for (const auto& [key, member] : v.get_ref<const Value::object_t&>()) {
        FitsString(key);
        Walk(member, level + 1);
      }
      return;
    }
    for (const Value& element : v.get_ref<const Value::array_t&>()) Walk(element, level + 1);
  }
  void Count() {
    // Exactly maxElements values are allowed: with a limit of 3, the fourth one stops the writing.
    if (++_values > _limits.maxElements) Stop("more than " + std::to_string(_limits.maxElements) + " values");
  }
  void FitsString(const std::string& s) {
    if (s.size() > _limits.maxStringLength) {
      Stop("a string longer than " + std::to_string(_limits.maxStringLength) + " bytes");
    }
  }
  void Spend(std::size_t bytes) {
    _bytes += bytes;
    // Text of exactly maxBytes passes, as it does in Parse.
    if (_bytes > _limits.maxBytes) {
      Stop("its text would be larger than the limit of " + std::to_string(_limits.maxBytes) + " bytes");
    }
  }
  [[noreturn]] void Stop(std::string problem) { throw Full{std::move(problem)}; }

  // The length of a string as Dump writes it, quotes and escapes included, without writing
  // it; text beyond ASCII (which Dump may mend) is measured by writing it.
  static std::size_t TextSize(const std::string& s) {
    // Starts from the bytes plus two quotes and adds what escaping costs. The letter a followed by
    // a line feed gives 2 + 2 + 1 = 5, the length of "a\n" as written.
    std::size_t size = s.size() + 2;
    for (const char c : s) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x80) return Dump(Value(s)).size();
      if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') {
        size += 1;
      } else if (byte < 0x20) {
        size += 5;
      }
    }
    return size;
  }

  // Kept by reference, so the limits must outlive the meter.
  const Limits& _limits;
  std::size_t _bytes = 0;
  std::size_t _values = 0;
  // Containers open now. Whole starts its walk from here, so a vector inside three open records is
  // checked as the fourth level.
  std::size_t _level = 0;
};

struct WriteState {
  // The record types being written, outermost first: an empty pointer to one of them is
  // written as null, since a fresh record of that type would again hold an empty pointer
  // to a fresh one, without end.
  std::vector<const TypeInfo*> stack;
  // When measuring, list elements are counted and let go rather than kept.
  Meter* meter = nullptr;
};

Value WriteRecord(const Instance& object, const Options& options, std::size_t depth, WriteState& state);
void ReadRecord(const Instance& object, const Value& json, const Options& options, const std::string& path,
                std::size_t depth);

// What a field's attributes ask of its numbers.
struct NumberRules {
  // Refuses NaN and infinity, including the null that stands for them.
  bool finite = false;
  // Points at the field's attribute, or is null when there is none. For numbers and vectors a
  // range asks for finite values too, but only while options.checkRanges is on.
  const Reflection::ValueRange* range = nullptr;
};

void ReadList(const ValueType& type, void* address, const Value& v, const NumberRules* rules, const Options& options,
              const std::string& path, std::size_t depth);

// The refusals among the parts of one object or list, so that one bad part costs only
// itself: each goes to the receiver when there is one; otherwise the first is thrown once
// every part was read.
class Refusals {
 public:
  // Made anew for each record or list. A nested one that throws its first refusal has it caught by
  // the Part around it, so the outer record still reads its remaining members.
  explicit Refusals(const Options& options) : _options(options) {}
  void Add(const JsonError& e) {
    if (_options.problems) {
      _options.problems(e);
    } else if (!_first) {
      // Only the first refusal in reading order is kept; later ones are dropped.
      _first = e;
    }
  }
  void Finish() {
    if (_first) throw *_first;
  }

 private:
  const Options& _options;
  std::optional<JsonError> _first;
};

// Runs `read` for one part at `path`, handing its refusal to `refusals`.
template <class F>
void Part(Refusals& refusals, const std::string& path, F&& read) {
  // A JsonError is caught first because it already names its own place, often deeper than this
  // part. Any other standard exception is given the path of the part.
  try {
    read();
  } catch (const JsonError& e) {
    refusals.Add(e);
  } catch (const std::exception& e) {
    refusals.Add(JsonError(e.what(), path));
  }
}

Value WriteValueAt(const ValueType& type, const void* address, const Options& options, std::size_t depth,
                   WriteState& state);

// Records and lists count themselves as they are written; anything else is measured whole.
Value WriteAny(const ValueType& type, const void* address, const Options& options, std::size_t depth,
               WriteState& state) {
  if (!state.meter) return WriteValueAt(type, address, options, depth, state);
  // An unchanged count shows that the value opened no container through the meter, as with
  // numbers, strings, vectors and object references, so it is measured here. An empty list has
  // already counted itself and is not measured twice.
  const std::size_t before = state.meter->Values();
  Value v = WriteValueAt(type, address, options, depth, state);
  if (state.meter->Values() == before) state.meter->Whole(v);
  return v;
}

Value WriteValueAt(const ValueType& type, const void* address, const Options& options, std::size_t depth,
                   WriteState& state) {
  // Bounds the recursion of the writer itself, apart from the text limits held by a Meter. Writing
  // tracks no path, so the error names the root.
  if (depth > options.maxDepth) throw JsonError("nesting deeper than " + std::to_string(options.maxDepth), "$");
  switch (type.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(address);
    case ValueKind::Int32: return *static_cast<const std::int32_t*>(address);
    case ValueKind::Int64: return *static_cast<const std::int64_t*>(address);
    case ValueKind::Float: return FloatValue(*static_cast<const float*>(address));
    case ValueKind::Double: {
      const double d = *static_cast<const double*>(address);
      return std::isfinite(d) ? Value(d) : Value(nullptr);
    }
    case ValueKind::String: return *static_cast<const std::string*>(address);
    case ValueKind::Identifier: return static_cast<const Identifier*>(address)->Text();
    case ValueKind::NullableString: {
      // The stored form has no empty reference: it is written as the zero-length string.
      const auto& s = *static_cast<const std::optional<std::string>*>(address);
      return s ? *s : std::string();
    }
    // Stored as its integer, so renaming an enumerator keeps old files readable while renumbering
    // changes their meaning.
    case ValueKind::Enum: return type.enumGet(address);
    case ValueKind::Vec2: return WriteComponents(&static_cast<const Vec2*>(address)->x, Xy);
    case ValueKind::Vec3: return WriteComponents(&static_cast<const Vec3*>(address)->x, Xyz);
    case ValueKind::Vec4: return WriteComponents(&static_cast<const Vec4*>(address)->x, Xyzw);
    case ValueKind::Quat: {
      const Quat& q = *static_cast<const Quat*>(address);
      // Copied out by name, so the stored order does not depend on how the quaternion lays out its
      // members.
      const float c[4] = {q.x, q.y, q.z, q.w};
      return WriteComponents(c, Xyzw);
    }
    case ValueKind::Color: return WriteComponents(&static_cast<const Color*>(address)->r, Rgba);
    case ValueKind::Record: {
      const TypeInfo* info = RegistryOf(options).Find(type.target);
      // A record whose type is not registered becomes an empty object, and ReadAny ignores
      // whatever stands in its place.
      if (!info) return Value::object();
      return WriteRecord(Instance(const_cast<void*>(address), info), options, depth + 1, state);
    }
    case ValueKind::RecordPointer: {
      void* pointee = type.pointerGet(address);
      const TypeInfo* declared = RegistryOf(options).Find(type.target);
      if (!declared) return nullptr;
      if (!pointee) {
        // An empty field is written as a fresh object of its type, which is what reading
        // it back makes anyway.
        if (declared->Abstract()) return nullptr;
        if (std::find(state.stack.begin(), state.stack.end(), declared) != state.stack.end()) return nullptr;
        // This block alone owns the fresh object, so it is destroyed on both ways out, including
        // when a Meter ends the writing by throwing.
        void* fresh = declared->CreateRaw();
        Value v;
        try {
          v = WriteRecord(Instance(fresh, declared), options, depth + 1, state);
        } catch (...) {
          declared->DestroyRaw(fresh);
          throw;
        }
        declared->DestroyRaw(fresh);
        return v;
      }
      const TypeInfo* dynamic = RegistryOf(options).Find(type.pointerDynamicType(address));
      if (!dynamic || dynamic == declared) return WriteRecord(Instance(pointee, declared), options, depth + 1, state);
      // The pointer holds a derived object: only the declared part has a stored form here.
      return WriteRecord(Instance(pointee, declared), options, depth + 1, state);
    }
    case ValueKind::ObjectRef: {
      Object* o = type.refGet(address);
      // A write function in the options decides the whole form of the reference, so a matching
      // read function has to understand it.
      if (options.objects && options.objects->write) return options.objects->write(o);
      Value v = Value::object();
      // Zero stands for an empty reference.
      v["instanceID"] = o ? o->InstanceID() : 0;
      return v;
    }
    case ValueKind::List: {
      Value array = Value::array();
      // The list functions take a non-const address; the list is only read here.
      auto* list = const_cast<void*>(address);
      const std::size_t n = type.listSize(list);
      if (state.meter) state.meter->Open();
      for (std::size_t i = 0; i < n; ++i) {
        if (state.meter) state.meter->Member(i, nullptr);
        Value element = WriteAny(*type.element, type.listAt(list, i), options, depth + 1, state);
        if (!state.meter) array.push_back(std::move(element));
      }
      if (state.meter) state.meter->Close();
      // While measuring, this array is still empty. That does no harm, since Open has moved the
      // count and WriteAny will not measure it again.
      return array;
    }
    case ValueKind::Opaque: return nullptr;
  }
  return nullptr;
}

// Throws JsonError when the JSON does not suit the type. Bools, numbers, strings and enumerations
// are checked before they are stored, so a refusal leaves them as they were. Types missing from
// the registry and opaque values are passed over in silence.
void ReadAny(const ValueType& type, void* address, const Value& v, const Options& options, const std::string& path,
             std::size_t depth) {
  if (depth > options.maxDepth) throw JsonError("nesting deeper than " + std::to_string(options.maxDepth), path);
  switch (type.kind) {
    case ValueKind::Bool:
      if (!v.is_boolean()) Mismatch("boolean", v, path);
      *static_cast<bool*>(address) = v.get<bool>();
      return;
    // Reading within the 32-bit bounds makes the narrowing cast exact: 2147483647 is stored,
    // 2147483648 is refused.
    case ValueKind::Int32:
      *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(
          ReadInteger(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), path));
      return;
    case ValueKind::Int64:
      *static_cast<std::int64_t*>(address) =
          ReadInteger(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), path);
      return;
    case ValueKind::Float: {
      double d = ReadNumber(v, path);
      constexpr double largest = std::numeric_limits<float>::max();
      if (std::isfinite(d) && std::abs(d) > largest) {
        // The shortest text of the largest float reads as a double just above it; anything
        // that rounds to it is in range, anything beyond half a step is not.
        if (std::abs(d) >= largest + std::ldexp(1.0, 103)) throw JsonError("number out of range for a float", path);
        // Floats just below the largest lie 2^104 apart, so half a step is 2^103. The text
        // 3.4028235e38 falls within it and is brought down to the largest float, sign kept, while
        // 3.5e38 has been refused above.
        d = std::copysign(largest, d);
      }
      *static_cast<float*>(address) = static_cast<float>(d);
      return;
    }
    case ValueKind::Double: *static_cast<double*>(address) = ReadNumber(v, path); return;
    case ValueKind::String:
      if (!v.is_string()) Mismatch("string", v, path);
      *static_cast<std::string*>(address) = v.get<std::string>();
      return;
    case ValueKind::Identifier:
      if (!v.is_string()) Mismatch("string", v, path);
      *static_cast<Identifier*>(address) = Identifier(v.get_ref<const std::string&>());
      return;
    case ValueKind::NullableString:
      // Only null empties the field. The zero-length string that the writer stores for an empty
      // one reads back as a string that is present and has no characters.
      if (v.is_null()) {
        static_cast<std::optional<std::string>*>(address)->reset();
        return;
      }
      if (!v.is_string()) Mismatch("string", v, path);
      *static_cast<std::optional<std::string>*>(address) = v.get<std::string>();
      return;
    case ValueKind::Enum: {
      // Any value the enumeration's own integer type holds reads back; one it cannot hold
      // is refused rather than cut to another value.
      const std::int64_t value =
          ReadInteger(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), path);
      // Setting the value and reading it back shows whether it fits. In an unsigned 8-bit
      // enumeration 300 would come back as 44, so the old value is restored and the number
      // refused.
      const std::int64_t before = type.enumGet(address);
      type.enumSet(address, value);
      if (type.enumGet(address) != value) {
        type.enumSet(address, before);
        throw JsonError("integer " + std::to_string(value) + " out of range for " + type.Name(), path);
      }
      return;
    }
    case ValueKind::Vec2: ReadComponents(&static_cast<Vec2*>(address)->x, Xy, v, path); return;
    case ValueKind::Vec3: ReadComponents(&static_cast<Vec3*>(address)->x, Xyz, v, path); return;
    case ValueKind::Vec4: ReadComponents(&static_cast<Vec4*>(address)->x, Xyzw, v, path); return;
    case ValueKind::Quat: {
      Quat& q = *static_cast<Quat*>(address);
      // Starts from the present values, so members missing from the JSON keep theirs.
      float c[4] = {q.x, q.y, q.z, q.w};
      ReadComponents(c, Xyzw, v, path);
      // The constructor takes w first, while the array holds it last.
      q = Quat(c[3], c[0], c[1], c[2]);
      return;
    }
    case ValueKind::Color: ReadComponents(&static_cast<Color*>(address)->r, Rgba, v, path); return;
    case ValueKind::Record: {
      const TypeInfo* info = RegistryOf(options).Find(type.target);
      // Mirrors the writer, which stores an empty object for an unregistered type.
      if (!info) return;
      ReadRecord(Instance(address, info), v, options, path, depth + 1);
      return;
    }
    case ValueKind::RecordPointer: {
      const TypeInfo* declared = RegistryOf(options).Find(type.target);
      if (!declared) return;
      if (v.is_null()) {
        type.pointerReset(address);
        return;
      }
      if (!v.is_object()) Mismatch("object", v, path);
      // An object already held is read into in place, so members the JSON leaves out keep their
      // values. A new one is made only for an empty field.
      void* pointee = type.pointerGet(address);
      if (!pointee) {
        if (!type.pointerMake) throw JsonError("cannot make an object of abstract type " + declared->FullName(), path);
        pointee = type.pointerMake(address);
      }
      ReadRecord(Instance(pointee, declared), v, options, path, depth + 1);
      return;
    }
    case ValueKind::ObjectRef: {
      // Stays null for JSON null and for an object without an instanceID member, so both ask the
      // field to become empty.
      Object* o = nullptr;
      if (options.objects && options.objects->read) {
        o = options.objects->read(v, path);
      } else if (v.is_object()) {
        auto it = v.find("instanceID");
        if (it != v.end())
          o = Object::FindByInstanceID(ReadInteger(*it, 0, std::numeric_limits<std::int64_t>::max(), path));
      } else if (!v.is_null()) {
        Mismatch("object reference", v, path);
      }
      // The field itself decides whether it can hold the object, so a reference to an object of
      // the wrong type ends as an error at this path.
      if (!type.refSet(address, o)) {
        const std::string what = o ? DescribeObject(*o) : std::string("empty reference");
        throw JsonError("the referenced " + what + " is not a " + Reflection::TypeNameOf(type.target), path);
      }
      return;
    }
    // No rules apply on this way in; a field with number rules comes to ReadList through
    // ReadRuled.
    case ValueKind::List: ReadList(type, address, v, nullptr, options, path, depth); return;
    case ValueKind::Opaque: return;
  }
}

// Fields are written in the order of the type's field list at the record's own depth; the step
// down is added by whoever meets a nested record. If a field throws, the stack is left unpopped,
// which is harmless because the state is given up with the write.
Value WriteRecord(const Instance& object, const Options& options, std::size_t depth, WriteState& state) {
  Value out = Value::object();
  state.stack.push_back(object.Type());
  if (state.meter) state.meter->Open();
  std::size_t index = 0;
  for (const FieldInfo* field : object.Type()->Fields()) {
    // ReadRecord and UnknownMember use the same test. The three must agree, or a written member
    // would be reported as unknown when read back.
    if (!field->stored || field->type->kind == ValueKind::Opaque) continue;
    // The index counts written members, not fields, so a skipped first field does not make the
    // next one pay for a comma.
    if (state.meter) state.meter->Member(index++, &field->name);
    // Field names are unique along a type's chain (the registry refuses a repeat), so the
    // member is appended without the search operator[] would do.
    out.get_ref<Value::object_t&>().emplace_back(
        field->name, WriteAny(*field->type, object.FieldAddress(*field), options, depth, state));
  }
  if (state.meter) state.meter->Close();
  state.stack.pop_back();
  return out;
}

void ReadList(const ValueType& type, void* address, const Value& v, const NumberRules* rules, const Options& options,
              const std::string& path, std::size_t depth);

// The value as JSON text under the default options, for messages that say what a field keeps.
std::string Shown(const ValueType& type, const void* address) {
  return Dump(WriteValue(type, address));
}

// A number of a field with rules is read into a scratch value first, so that a refused one
// keeps what the field held.
template <class N>
void ReadRuledNumber(const ValueType& type, N* address, const Value& json, const NumberRules& rules,
                     const Options& options, const std::string& path, std::size_t depth) {
  constexpr bool whole = std::is_integral_v<N>;
  // With checkRanges off the range is dropped altogether, while a demand for finite numbers still
  // holds.
  const Reflection::ValueRange* range = options.checkRanges ? rules.range : nullptr;
  // Throws on every call, and before the field is assigned, so the message can quote the value
  // that stays: "found 7; it keeps 1".
  const auto refuse = [&](const std::string& found) {
    const std::string expected =
        range ? std::string(whole ? "a whole number " : "a number ") + range->Text() : std::string("a finite number");
    throw JsonError("expected " + expected + ", found " + found + "; it keeps " + Shown(type, address), path);
  };
  // Null would otherwise be read as NaN. Refusing it here lets the message say null; for whole
  // numbers ReadAny refuses it as the wrong kind.
  if (!whole && json.is_null() && (rules.finite || range)) refuse("null");
  N value = *address;
  ReadAny(type, &value, json, options, path, depth);
  if constexpr (!whole) {
    // JSON has no infinity, so what is left is a number too large for any double.
    if ((rules.finite || range) && !std::isfinite(value)) refuse("one out of range");
  }
  // The range judges the value as the field would hold it, after any rounding to float, while the
  // message quotes the JSON as it was written.
  if (range && !range->Accepts(static_cast<double>(value))) refuse(Dump(json));
  *address = value;
}

template <class V, int N>
void ReadRuledComponents(const ValueType& type, V* address, const Value& json, const NumberRules& rules,
                         const Options& options, const std::string& path, std::size_t depth) {
  const Reflection::ValueRange* range = options.checkRanges ? rules.range : nullptr;
  // The copy starts from the field's value, so missing members are filled in before the check:
  // {"y": 2} over (1, 5) is judged as (1, 2). The field changes only once all components have
  // passed.
  V value = *address;
  ReadAny(type, &value, json, options, path, depth);
  // Relies on the vector's components lying next to each other in memory.
  const float* components = &value[0];
  for (int i = 0; i < N; ++i) {
    const bool finite = std::isfinite(components[i]);
    if ((rules.finite || range) && !finite) {
      throw JsonError(
          "every component must be a finite number, found " + Dump(json) + "; it keeps " + Shown(type, address), path);
    }
    if (range && !range->Accepts(components[i])) {
      throw JsonError(
          "expected every component " + range->Text() + ", found " + Dump(json) + "; it keeps " + Shown(type, address),
          path);
    }
  }
  *address = value;
}

// Applies a field's number rules to the kinds that have numbers; the rest are read as if there
// were none.
void ReadRuled(const ValueType& type, void* address, const Value& json, const NumberRules& rules,
               const Options& options, const std::string& path, std::size_t depth) {
  switch (type.kind) {
    case ValueKind::Int32:
      return ReadRuledNumber(type, static_cast<std::int32_t*>(address), json, rules, options, path, depth);
    case ValueKind::Int64:
      return ReadRuledNumber(type, static_cast<std::int64_t*>(address), json, rules, options, path, depth);
    case ValueKind::Float:
      return ReadRuledNumber(type, static_cast<float*>(address), json, rules, options, path, depth);
    case ValueKind::Double:
      return ReadRuledNumber(type, static_cast<double*>(address), json, rules, options, path, depth);
    case ValueKind::Vec2:
      return ReadRuledComponents<Vec2, 2>(type, static_cast<Vec2*>(address), json, rules, options, path, depth);
    case ValueKind::Vec3:
      return ReadRuledComponents<Vec3, 3>(type, static_cast<Vec3*>(address), json, rules, options, path, depth);
    case ValueKind::Vec4:
      return ReadRuledComponents<Vec4, 4>(type, static_cast<Vec4*>(address), json, rules, options, path, depth);
    case ValueKind::Color: {
      // Colours take only finiteness; their channels have no range here.
      Color value = *static_cast<Color*>(address);
      ReadAny(type, &value, json, options, path, depth);
      if (rules.finite &&
          !(std::isfinite(value.r) && std::isfinite(value.g) && std::isfinite(value.b) && std::isfinite(value.a))) {
        throw JsonError(
            "every component must be a finite number, found " + Dump(json) + "; it keeps " + Shown(type, address),
            path);
      }
      *static_cast<Color*>(address) = value;
      return;
    }
    // The rules pass down to each element, and through lists of lists as well.
    case ValueKind::List: return ReadList(type, address, json, &rules, options, path, depth);
    default: return ReadAny(type, address, json, options, path, depth);
  }
}

// A list is replaced whole: its elements start from their defaults, and a refused element
// keeps its default.
void ReadList(const ValueType& type, void* address, const Value& v, const NumberRules* rules, const Options& options,
              const std::string& path, std::size_t depth) {
  if (!v.is_array()) Mismatch("array", v, path);
  // Emptied first because a resize alone would keep the old elements. With two records in the list
  // and two in the JSON, members left out of the new ones would otherwise keep their old values.
  type.listResize(address, 0);
  type.listResize(address, v.size());
  Refusals refusals(options);
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Gives each element its own place in messages, such as $.items[2].
    const std::string at = path + "[" + std::to_string(i) + "]";
    Part(refusals, at, [&] {
      if (rules) {
        ReadRuled(*type.element, type.listAt(address, i), v[i], *rules, options, at, depth + 1);
      } else {
        ReadAny(*type.element, type.listAt(address, i), v[i], options, at, depth + 1);
      }
    });
  }
  // Without a receiver this throws the first refusal, but only after the remaining elements have
  // been stored.
  refusals.Finish();
}

void ReadFieldAt(const FieldInfo& field, void* address, const Value& json, const Options& options,
                 const std::string& path, std::size_t depth) {
  NumberRules rules;
  // Both attributes are looked up once per field. Without either, the value goes straight to
  // ReadAny and skips the scratch copies.
  rules.finite = field.Has<FiniteNumber>();
  rules.range = field.Attribute<Reflection::ValueRange>();
  if (!rules.finite && !rules.range) return ReadAny(*field.type, address, json, options, path, depth);
  ReadRuled(*field.type, address, json, rules, options, path, depth);
}

std::string UnknownMember(const TypeInfo& type, const std::string& name) {
  // The field exists but is not stored, or is opaque, so a spelling hint would mislead; the
  // message says that files do not set it.
  if (type.FindField(name)) {
    return "'" + name + "' is a field of " + type.FullName() + " that files do not set; it is ignored";
  }
  std::vector<std::string> names;
  for (const FieldInfo* field : type.Fields()) {
    // Only names that a file can set are offered, so a hint cannot lead to a member that would be
    // ignored in turn.
    if (field->stored && field->type->kind != ValueKind::Opaque) names.push_back(field->name);
  }
  std::string message = "'" + name + "' is not a field of " + type.FullName();
  const auto hints = Reflection::ClosestNames(name, names);
  if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
  return message + "; it is ignored";
}

void ReadRecord(const Instance& object, const Value& json, const Options& options, const std::string& path,
                std::size_t depth) {
  // A value of the wrong kind is refused before any field is touched.
  if (!json.is_object()) Mismatch("object", json, path);
  Refusals refusals(options);
  std::size_t read = 0;
  for (const FieldInfo* field : object.Type()->Fields()) {
    if (!field->stored || field->type->kind == ValueKind::Opaque) continue;
    auto it = json.find(field->name);
    // A field the JSON does not mention keeps what the object already held, which is what lets a
    // partial file change only some settings.
    if (it == json.end()) continue;
    // Counts members that matched a field. With three members in the JSON and two matched, the
    // loop further down runs to find the third.
    ++read;
    const std::string at = path + "." + field->name;
    Part(refusals, at, [&] { ReadFieldAt(*field, object.FieldAddress(*field), *it, options, at, depth); });
  }
  // Every member is a field unless the counts differ, so only then is each one looked up.
  if (options.problems && read < json.size()) {
    for (const auto& [key, value] : json.items()) {
      const FieldInfo* field = object.Type()->FindField(key);
      if (field && field->stored && field->type->kind != ValueKind::Opaque) continue;
      // Unknown members are only reported, never thrown: without a receiver they pass unnoticed.
      options.problems(JsonError(UnknownMember(*object.Type(), key), path + "." + key));
    }
  }
  refusals.Finish();
}

// Builds the document while it is read, holding it to the limits as it goes. Each value
// costs a fixed amount of work: containers are only ever appended to, and an object's
// members are found through an index once it has more than a few, so reading stays in
// proportion to the text however many siblings or members it holds.
class Builder {
 public:
  explicit Builder(const Limits& limits) : _limits(limits) {}

  // The names below are the ones the parser's event interface calls.
  // NOLINTBEGIN(readability-identifier-naming)
  bool null() { return Put(Value(nullptr)); }
  bool boolean(bool b) { return Put(Value(b)); }
  bool number_integer(Value::number_integer_t i) { return Put(Value(i)); }
  bool number_unsigned(Value::number_unsigned_t u) { return Put(Value(u)); }
  bool number_float(Value::number_float_t d, const Value::string_t&) { return Put(Value(d)); }
  // The text is moved out of the parser's buffer, after its length has been checked.
  bool string(Value::string_t& s) {
    if (!FitsString(s)) return false;
    return Put(Value(std::move(s)));
  }
  // Part of the event interface the parser expects; JSON text has no binary values.
  bool binary(Value::binary_t& b) { return Put(Value(Value::binary_t(std::move(b)))); }

  // The size argument goes unused, since JSON text does not announce how many members follow.
  bool start_object(std::size_t) { return Open(Value::object()); }
  bool start_array(std::size_t) { return Open(Value::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Value::string_t& k) {
    if (!FitsString(k)) return false;
    // Held until the value arrives. A nested container is placed as soon as it opens, so its own
    // member names cannot overwrite a name still in use.
    _key = std::move(k);
    return true;
  }

  // Called for malformed text. When a handler returns false because a limit was passed, the parser
  // stops without calling this, so the limit's message survives.
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
    _failure = std::string("not valid JSON: ") + e.what();
    return false;
  }
  // NOLINTEND(readability-identifier-naming)

  const std::string& Failure() const { return _failure; }
  ParseWork Work() const { return _work; }
  // Moves the document out, so it can be taken once.
  Value Release() { return std::move(_root); }

 private:
  // Below this many members a lookup is a scan; from there on an index of the names.
  static constexpr std::size_t IndexFrom = 8;

  struct Frame {
    // Points into the parent container, or at the root.
    Value* container;
    // Stays empty until the object holds IndexFrom members. It stores positions rather than
    // addresses, because the members move when their storage grows.
    std::unordered_map<std::string, std::size_t> index;  // member name -> position
  };

  // Returns false so that a handler can record the message and stop the parser in one statement.
  bool Fail(std::string message) {
    _failure = std::move(message);
    return false;
  }

  bool FitsString(const std::string& s) {
    if (s.size() <= _limits.maxStringLength) return true;
    return Fail("a string longer than " + std::to_string(_limits.maxStringLength) + " bytes");
  }

  // Counts a value before it is placed, containers included: [1, 2] is three values. Visits also
  // grow with each member looked at, as a measure of the work done.
  bool Count() {
    ++_work.values;
    ++_work.visits;
    if (_work.values <= _limits.maxElements) return true;
    return Fail("more than " + std::to_string(_limits.maxElements) + " values");
  }

  // Places a value in the innermost open container (or as the document) and returns
  // where it now lives. A repeated member name keeps its first place and takes the last
  // value, as a plain parse does.
  Value* Place(Value&& value) {
    // Nothing is open only for the outermost value, which becomes the document.
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    Frame& top = _open.back();
    if (top.container->is_array()) {
      auto& array = top.container->get_ref<Value::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    auto& members = top.container->get_ref<Value::object_t&>();
    if (members.size() < IndexFrom) {
      for (auto& member : members) {
        ++_work.visits;
        // In {"a": 1, "b": 2, "a": 3} the third member finds the first, so the result is a = 3
        // followed by b = 2.
        if (member.first == _key) {
          member.second = std::move(value);
          return &member.second;
        }
      }
    } else {
      // Built when the ninth member arrives, from the eight already there; from then on each new
      // name is added as it comes.
      if (top.index.empty()) {
        for (std::size_t i = 0; i < members.size(); ++i) {
          ++_work.visits;
          top.index.emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
        }
      }
      ++_work.visits;
      // Offers the position the member will take if it is appended. When the name is already known
      // nothing is inserted, and the entry leads to the existing member instead.
      auto [it, added] = top.index.emplace(_key, members.size());
      if (!added) {
        Value& existing = (members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
        existing = std::move(value);
        return &existing;
      }
    }
    // The name is moved only here, after the index has taken its own copy.
    members.emplace_back(std::move(_key), std::move(value));
    return &members.back().second;
  }

  bool Put(Value&& value) {
    if (!Count()) return false;
    Place(std::move(value));
    return true;
  }

  // A container's level counts itself and the containers around it, so an empty
  // innermost container counts as much as a full one.
  bool Open(Value&& container) {
    // With a depth limit of 2, [[1]] passes; [[[]]] fails at its third bracket, where two
    // containers are already open.
    if (_open.size() + 1 > _limits.maxDepth) return Fail("nesting deeper than " + std::to_string(_limits.maxDepth));
    if (!Count()) return false;
    // Only the innermost container grows, so the places of the open ones stay put.
    _open.push_back({Place(std::move(container)), {}});
    return true;
  }

  bool Close() {
    _open.pop_back();
    return true;
  }

  const Limits& _limits;
  Value _root;
  std::vector<Frame> _open;
  std::string _key;
  std::string _failure;
  ParseWork _work;
};

// Walks the document as Parse would meet it: the first limit broken stops the walk.
class LimitWalk {
 public:
  explicit LimitWalk(const Limits& limits) : _limits(limits) {}

  // Repeats the checks of Builder on a value already in memory. `level` is the number of
  // containers around `v`, so the document itself starts at 0.
  bool Walk(const Value& v, std::size_t level) {
    if (++_values > _limits.maxElements) return Fail("more than " + std::to_string(_limits.maxElements) + " values");
    if (v.is_string()) return FitsString(v.get_ref<const std::string&>());
    if (!v.is_structured()) return true;
    if (level + 1 > _limits.maxDepth) return Fail("nesting deeper than " + std::to_string(_limits.maxDepth));
    if (v.is_object()) {
      for (const auto& [key, member] : v.get_ref<const Value::object_t&>()) {
        // The name is checked before its value, the order in which the parser would meet them.
        if (!FitsString(key) || !Walk(member, level + 1)) return false;
      }
      return true;
    }
    for (const Value& element : v.get_ref<const Value::array_t&>()) {
      if (!Walk(element, level + 1)) return false;
    }
    return true;
  }

  // Empty when the walk found nothing beyond the limits.
  const std::string& Problem() const { return _problem; }

 private:
  bool Fail(std::string problem) {
    _problem = std::move(problem);
    return false;
  }
  bool FitsString(const std::string& s) {
    if (s.size() <= _limits.maxStringLength) return true;
    return Fail("a string longer than " + std::to_string(_limits.maxStringLength) + " bytes");
  }

  const Limits& _limits;
  std::size_t _values = 0;
  std::string _problem;
};

std::string TooLarge(std::size_t bytes, const Limits& limits) {
  return "text of " + std::to_string(bytes) + " bytes is larger than the limit of " + std::to_string(limits.maxBytes);
}

}  // namespace

Value Parse(std::string_view text, const Limits& limits, std::string_view source, ParseWork* work) {
  const std::string where = source.empty() ? std::string() : std::string(source) + ": ";
  // Checked before parsing, so oversized text costs no parsing work.
  if (text.size() > limits.maxBytes) {
    throw JsonError(where + TooLarge(text.size(), limits), "");
  }
  Builder builder(limits);
  const bool parsed = Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false);
  // Handed over before the throw, so the caller learns the work done on refused text too.
  if (work) *work = builder.Work();
  // The path is empty because the failure concerns the text and not a member; the source name in
  // front tells which text.
  if (!parsed) throw JsonError(where + builder.Failure(), "");
  return builder.Release();
}

std::string Dump(const Value& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string BeyondLimits(const Value& value, std::size_t textBytes, const Limits& limits) {
  // The caller supplies the size of the text, so the value is not written out again just to
  // measure it.
  if (textBytes > limits.maxBytes) return TooLarge(textBytes, limits);
  LimitWalk walk(limits);
  // The result can be ignored, since Problem is empty exactly when the walk succeeded.
  walk.Walk(value, 0);
  return walk.Problem();
}

Value Write(const Instance& object, const Options& options) {
  // An empty instance has no type whose fields could be listed.
  if (!object) throw JsonError("cannot write an object whose type is not registered", "$");
  WriteState state;
  return WriteRecord(object, options, 0, state);
}

// Reads into the object in place. Members that were accepted stay stored even when a refusal is
// thrown at the end.
void Overwrite(const Instance& object, const Value& json, const Options& options, const std::string& path) {
  if (!object) throw JsonError("cannot read into an object whose type is not registered", path);
  ReadRecord(object, json, options, path, 0);
}

std::string DescribeObject(const Object& object) {
  auto pathOf = [](const SceneObject* o) {
    std::string path = o->Name();
    // Each parent goes in front, so a handle inside a door inside a room reads 'Room/Door/Handle'.
    for (const SceneObject* p = o->Parent(); p; p = p->Parent()) path.insert(0, p->Name() + "/");
    return "'" + path + "'";
  };
  // Tested before the general component case to give the shorter wording. A transform without an
  // owner falls through to the cases below.
  if (const auto* transform = dynamic_cast<const Transform*>(&object)) {
    if (const SceneObject* owner = transform->OwnerOrNull()) return "transform of " + pathOf(owner);
  }
  if (const auto* component = dynamic_cast<const Component*>(&object)) {
    const SceneObject* owner = component->OwnerOrNull();
    return Reflection::TypeNameOf(typeid(object)) + " on " + (owner ? pathOf(owner) : std::string("no scene object"));
  }
  if (const auto* sceneObject = dynamic_cast<const SceneObject*>(&object)) return "scene object " + pathOf(sceneObject);
  return "'" + object.Name() + "' (" + Reflection::TypeNameOf(typeid(object)) + ")";
}

std::shared_ptr<const Reflection::Attribute> Finite() {
  // One attribute object, made on first use, is shared by every field that asks for it.
  static const auto attribute = std::make_shared<const FiniteNumber>();
  return attribute;
}

void ReadField(const FieldInfo& field, void* address, const Value& json, const Options& options,
               const std::string& path) {
  // Goes through Refusals as a member of a record does, so a refusal reaches the receiver in the
  // options when there is one and is thrown otherwise.
  Refusals refusals(options);
  Part(refusals, path, [&] { ReadFieldAt(field, address, json, options, path, 0); });
  refusals.Finish();
}

// Returns an empty text when the object fits. A JsonError from the writing itself, such as one for
// options.maxDepth, still reaches the caller.
std::string WrittenBeyondLimits(const Instance& object, const Limits& limits, const Options& options) {
  if (!object) throw JsonError("cannot measure an object whose type is not registered", "$");
  Meter meter(limits);
  WriteState state;
  state.meter = &meter;
  try {
    // Run for its effect on the meter; the value it returns lacks the list elements and is
    // dropped.
    WriteRecord(object, options, 0, state);
  } catch (const Meter::Full& full) {
    return full.problem;
  }
  return {};
}

Value WriteValue(const ValueType& type, const void* address, const Options& options) {
  WriteState state;
  return WriteAny(type, address, options, 0, state);
}

void ReadValue(const ValueType& type, void* address, const Value& json, const Options& options,
               const std::string& path) {
  // Reads with no field at hand, so no number rules apply. A refusal of the value itself is thrown
  // even when the options have a receiver; only the parts of records and lists are reported there.
  ReadAny(type, address, json, options, path, 0);
}

}  // namespace Vorn::Engine::Json
