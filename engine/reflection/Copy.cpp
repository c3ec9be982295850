#include "engine/reflection/Copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflection/SettingsCheck.h"

namespace Vorn::Engine::Reflection {

namespace {

// The record types being copied, outermost first: an empty pointer to one of them copies as
// empty, as writing leaves it null rather than writing a fresh record without end.
using Stack = std::vector<const TypeInfo*>;
// The refusals met so far, each with its path below the value copied. A leaf throws its
// refusal; the record or list around it keeps it and goes on with the next part, so one
// bad part costs only itself, as reading goes on past it.
using Refused = std::vector<CopyError>;

void CopyAny(const ValueType& type, void* to, const void* from, const CopyRules& rules, std::size_t depth, Stack& stack,
             Refused& refused);

void CopyRecordFields(const Instance& to, const Instance& from, const CopyRules& rules, std::size_t depth, Stack& stack,
                      Refused& refused);

// Copies one part of a record or list, keeping what it refused under the path segment
// `segment()` gives, which is made only then.
template <class S, class F>
void Part(Refused& refused, S&& segment, F&& copy) {
  const std::size_t mark = refused.size();
  try {
    copy();
  } catch (const CopyNotStored& e) {
    throw CopyNotStored(e.Message(), e.Within(segment()).Path());
  } catch (const CopyError& e) {
    refused.push_back(e);
  }
  if (refused.size() == mark) return;
  const std::string at = segment();
  for (std::size_t i = mark; i < refused.size(); ++i) refused[i] = refused[i].Within(at);
}

// "; it keeps 1.0": the value a refused part keeps, as reading names it.
std::string Keeps(const CopyRules& rules, const ValueType& type, const void* value) {
  return rules.shown ? "; it keeps " + rules.shown(type, value) : std::string();
}

// What the stored form does with a number that is not finite: it is written as null, which
// reads back as NaN.
template <class F>
F Stored(F value) {
  return std::isfinite(value) ? value : std::numeric_limits<F>::quiet_NaN();
}

// A list is replaced whole: its elements start from their defaults, and a refused element
// keeps its default. `finite` holds its numbers to being finite.
void CopyList(const ValueType& type, void* to, const void* from, const FieldInfo* finite, const CopyRules& rules,
              std::size_t depth, Stack& stack, Refused& refused);

template <class V, int N>
void CopyComponents(void* to, const void* from) {
  auto* out = reinterpret_cast<float*>(to);
  const auto* in = reinterpret_cast<const float*>(from);
  for (int i = 0; i < N; ++i) out[i] = Stored(in[i]);
}

void CopyAny(const ValueType& type, void* to, const void* from, const CopyRules& rules, std::size_t depth, Stack& stack,
             Refused& refused) {
  if (depth > rules.maxDepth) throw CopyNotStored("nesting deeper than " + std::to_string(rules.maxDepth), "");
  switch (type.kind) {
    case ValueKind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); return;
    case ValueKind::Int32: *static_cast<std::int32_t*>(to) = *static_cast<const std::int32_t*>(from); return;
    case ValueKind::Int64: *static_cast<std::int64_t*>(to) = *static_cast<const std::int64_t*>(from); return;
    case ValueKind::Float: *static_cast<float*>(to) = Stored(*static_cast<const float*>(from)); return;
    case ValueKind::Double: *static_cast<double*>(to) = Stored(*static_cast<const double*>(from)); return;
    case ValueKind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); return;
    case ValueKind::Identifier: *static_cast<Identifier*>(to) = *static_cast<const Identifier*>(from); return;
    case ValueKind::NullableString:
      // The stored form has no empty reference: it is the zero-length text.
      *static_cast<std::optional<std::string>*>(to) =
          static_cast<const std::optional<std::string>*>(from)->value_or(std::string());
      return;
    case ValueKind::Enum: type.enumSet(to, type.enumGet(from)); return;
    case ValueKind::Vec2: CopyComponents<Vec2, 2>(to, from); return;
    case ValueKind::Vec3: CopyComponents<Vec3, 3>(to, from); return;
    case ValueKind::Vec4: CopyComponents<Vec4, 4>(to, from); return;
    case ValueKind::Quat: CopyComponents<Quat, 4>(to, from); return;
    case ValueKind::Color: CopyComponents<Color, 4>(to, from); return;
    case ValueKind::Record: {
      const TypeInfo* info = TargetTypeOf(type);
      if (!info) return;
      CopyRecordFields(Instance(to, info), Instance(const_cast<void*>(from), info), rules, depth + 1, stack, refused);
      return;
    }
    case ValueKind::RecordPointer: {
      const TypeInfo* declared = TargetTypeOf(type);
      if (!declared) return;
      void* source = type.pointerGet(from);
      if (!source && (declared->Abstract() || std::find(stack.begin(), stack.end(), declared) != stack.end())) {
        type.pointerReset(to);
        return;
      }
      // Only the declared part has a stored form; an empty source stands for a fresh record.
      struct Fresh {
        const TypeInfo* type;
        void* object;
        ~Fresh() {
          if (object) type->DestroyRaw(object);
        }
      } fresh{declared, nullptr};
      if (!source) source = fresh.object = declared->CreateRaw();
      void* target = type.pointerGet(to);
      if (!target) {
        if (!type.pointerMake) throw CopyError("cannot make an object of abstract type " + declared->FullName(), "");
        target = type.pointerMake(to);
      }
      CopyRecordFields(Instance(target, declared), Instance(source, declared), rules, depth + 1, stack, refused);
      return;
    }
    case ValueKind::ObjectRef: {
      Object* object = type.refGet(from);
      if (rules.reference) object = rules.reference(object);
      if (!type.refSet(to, object)) {
        throw CopyError("the referenced " + object->Name() + " is not a " + TypeNameOf(type.target), "");
      }
      return;
    }
    case ValueKind::List: CopyList(type, to, from, nullptr, rules, depth, stack, refused); return;
    case ValueKind::Opaque: return;
  }
}

void CopyRuled(const ValueType& type, void* to, const void* from, const FieldInfo& field, const CopyRules& rules,
               std::size_t depth, Stack& stack, Refused& refused);

void CopyList(const ValueType& type, void* to, const void* from, const FieldInfo* finite, const CopyRules& rules,
              std::size_t depth, Stack& stack, Refused& refused) {
  const std::size_t n = type.listSize(from);
  type.listResize(to, 0);
  type.listResize(to, n);
  for (std::size_t i = 0; i < n; ++i) {
    Part(
        refused, [i] { return "[" + std::to_string(i) + "]"; },
        [&] {
          void* element = type.listAt(to, i);
          const void* source = type.listAt(const_cast<void*>(from), i);
          if (finite) {
            CopyRuled(*type.element, element, source, *finite, rules, depth + 1, stack, refused);
          } else {
            CopyAny(*type.element, element, source, rules, depth + 1, stack, refused);
          }
        });
  }
}

bool AllFinite(const float* components, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(components[i])) return false;
  }
  return true;
}

// A value of a field whose numbers must be finite (a number, each component of a vector
// or colour, each element of a list of them): one that is not is refused, as reading
// refuses the null it is written as, and the target keeps what it held.
void CopyRuled(const ValueType& type, void* to, const void* from, const FieldInfo& field, const CopyRules& rules,
               std::size_t depth, Stack& stack, Refused& refused) {
  const auto components = [&](int n) {
    if (AllFinite(static_cast<const float*>(from), n)) return true;
    const std::string found = rules.shown ? ", found " + rules.shown(type, from) : std::string();
    throw CopyError("every component must be a finite number" + found + Keeps(rules, type, to), "");
  };
  switch (type.kind) {
    case ValueKind::Float:
    case ValueKind::Double: {
      const bool finite = type.kind == ValueKind::Float ? std::isfinite(*static_cast<const float*>(from))
                                                        : std::isfinite(*static_cast<const double*>(from));
      if (!finite) throw CopyError("expected a finite number, found null" + Keeps(rules, type, to), "");
      break;
    }
    case ValueKind::Vec2: components(2); break;
    case ValueKind::Vec3: components(3); break;
    case ValueKind::Vec4: components(4); break;
    case ValueKind::Color: components(4); break;
    case ValueKind::List: return CopyList(type, to, from, &field, rules, depth, stack, refused);
    default: break;
  }
  CopyAny(type, to, from, rules, depth, stack, refused);
}

bool Copied(const FieldInfo& field) {
  return field.stored && field.type->kind != ValueKind::Opaque && !field.Has<RewrittenBeforeStore>();
}

// Whether a value of `type` has numbers that the finite rule can refuse (a list of them
// included); a test of one bit on the copy's path.
bool HoldsFloats(const ValueType& type) {
  constexpr auto bit = [](ValueKind kind) { return std::uint32_t{1} << static_cast<unsigned>(kind); };
  constexpr std::uint32_t floats = bit(ValueKind::Float) | bit(ValueKind::Double) | bit(ValueKind::Vec2) |
                                   bit(ValueKind::Vec3) | bit(ValueKind::Vec4) | bit(ValueKind::Color);
  static_assert(static_cast<unsigned>(ValueKind::Opaque) < 32);
  const ValueType* t = &type;
  while (t->kind == ValueKind::List) t = t->element;
  return (floats & bit(t->kind)) != 0;
}

inline void CopyFieldAt(const FieldInfo& field, void* to, const void* from, const CopyRules& rules, std::size_t depth,
                        Stack& stack, Refused& refused) {
  // The rule is asked only where it can refuse something, which spares most fields the
  // look through their attributes.
  if (HoldsFloats(*field.type) && rules.refusesNonFinite && rules.refusesNonFinite(field)) {
    CopyRuled(*field.type, to, from, field, rules, depth, stack, refused);
  } else {
    CopyAny(*field.type, to, from, rules, depth, stack, refused);
  }
}

void CopyRecordFields(const Instance& to, const Instance& from, const CopyRules& rules, std::size_t depth, Stack& stack,
                      Refused& refused) {
  stack.push_back(to.Type());
  struct Pop {
    Stack& stack;
    ~Pop() { stack.pop_back(); }
  } pop{stack};
  for (const FieldInfo* field : to.Type()->Fields()) {
    if (!Copied(*field)) continue;
    Part(
        refused, [field]() -> const std::string& { return field->name; },
        [&] { CopyFieldAt(*field, to.FieldAddress(*field), from.FieldAddress(*field), rules, depth, stack, refused); });
  }
}

// Runs a whole copy: what it refused goes to the receiver, or the first is thrown.
template <class F>
void Run(const CopyRules& rules, F&& copy) {
  Refused refused;
  try {
    copy(refused);
  } catch (const CopyNotStored&) {
    throw;
  } catch (const CopyError& e) {
    refused.push_back(e);
  }
  if (rules.problems) {
    for (const CopyError& e : refused) rules.problems(e);
  } else if (!refused.empty()) {
    throw refused.front();
  }
}

}  // namespace

std::shared_ptr<const Attribute> RewrittenBeforeStoreMark() {
  static const auto mark = std::make_shared<const RewrittenBeforeStore>();
  return mark;
}

CopyError CopyError::Within(const std::string& segment) const {
  std::string path = segment;
  if (!_path.empty()) path += _path.front() == '[' ? _path : "." + _path;
  return CopyError(_message, std::move(path));
}

void CopyValue(const ValueType& type, void* to, const void* from, const CopyRules& rules) {
  Stack stack;
  Run(rules, [&](Refused& refused) { CopyAny(type, to, from, rules, 0, stack, refused); });
}

void CopyField(const FieldInfo& field, void* to, const void* from, const CopyRules& rules) {
  Stack stack;
  Run(rules, [&](Refused& refused) { CopyFieldAt(field, to, from, rules, 0, stack, refused); });
}

void CopyStoredFields(const Instance& to, const Instance& from, const CopyRules& rules) {
  Stack stack;
  Run(rules, [&](Refused& refused) { CopyRecordFields(to, from, rules, 0, stack, refused); });
}

}  // namespace Vorn::Engine::Reflection
