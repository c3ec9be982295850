#include "engine/reflection/Copy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Vorn::Engine::Reflection {

namespace {

// The record types being copied, outermost first: an empty pointer to one of them copies as
// empty, as writing leaves it null rather than writing a fresh record without end.
using Stack = std::vector<const TypeInfo*>;

void CopyAny(const ValueType& type, void* to, const void* from, const CopyRules& rules, std::size_t depth,
             Stack& stack);

void CopyRecordFields(const Instance& to, const Instance& from, const CopyRules& rules, std::size_t depth,
                      Stack& stack);

// The registered type a record field holds, found once per field description rather than
// by hashing the type's name for every value copied. Only what is found is kept, so a type
// registered later is still found then.
const TypeInfo* TargetOf(const ValueType& type) {
  thread_local std::unordered_map<const ValueType*, const TypeInfo*> known;
  if (auto it = known.find(&type); it != known.end()) return it->second;
  const TypeInfo* info = Registry::Global().Find(type.target);
  if (info) known.emplace(&type, info);
  return info;
}

// What the stored form does with a number that is not finite: it is written as null, which
// reads back as NaN.
template <class F>
F Stored(F value) {
  return std::isfinite(value) ? value : std::numeric_limits<F>::quiet_NaN();
}

template <class V, int N>
void CopyComponents(void* to, const void* from) {
  auto* out = reinterpret_cast<float*>(to);
  const auto* in = reinterpret_cast<const float*>(from);
  for (int i = 0; i < N; ++i) out[i] = Stored(in[i]);
}

void CopyAny(const ValueType& type, void* to, const void* from, const CopyRules& rules, std::size_t depth,
             Stack& stack) {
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
      const TypeInfo* info = TargetOf(type);
      if (!info) return;
      CopyRecordFields(Instance(to, info), Instance(const_cast<void*>(from), info), rules, depth + 1, stack);
      return;
    }
    case ValueKind::RecordPointer: {
      const TypeInfo* declared = TargetOf(type);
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
      CopyRecordFields(Instance(target, declared), Instance(source, declared), rules, depth + 1, stack);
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
    case ValueKind::List: {
      // A list is replaced whole: its elements start from their defaults. The first bad
      // element is reported once the others are copied, so one bad entry costs only itself.
      const std::size_t n = type.listSize(from);
      type.listResize(to, 0);
      type.listResize(to, n);
      std::optional<CopyError> first;
      for (std::size_t i = 0; i < n; ++i) {
        try {
          CopyAny(*type.element, type.listAt(to, i), type.listAt(const_cast<void*>(from), i), rules, depth + 1, stack);
        } catch (const CopyNotStored&) {
          throw;
        } catch (const CopyError& e) {
          if (!first) first = e.Within("[" + std::to_string(i) + "]");
        }
      }
      if (first) throw *first;
      return;
    }
    case ValueKind::Opaque: return;
  }
}

bool Copied(const FieldInfo& field) {
  return field.stored && field.type->kind != ValueKind::Opaque && !field.Has<RewrittenBeforeStore>();
}

void CopyFieldAt(const FieldInfo& field, void* to, const void* from, const CopyRules& rules, std::size_t depth,
                 Stack& stack) {
  const ValueKind kind = field.type->kind;
  if ((kind == ValueKind::Float || kind == ValueKind::Double) && rules.refusesNonFinite &&
      rules.refusesNonFinite(field)) {
    const bool finite = kind == ValueKind::Float ? std::isfinite(*static_cast<const float*>(from))
                                                 : std::isfinite(*static_cast<const double*>(from));
    // Reading refuses it and keeps what the field held.
    if (!finite) throw CopyError("expected a finite number, found null", "");
  }
  CopyAny(*field.type, to, from, rules, depth, stack);
}

void CopyRecordFields(const Instance& to, const Instance& from, const CopyRules& rules, std::size_t depth,
                      Stack& stack) {
  stack.push_back(to.Type());
  struct Pop {
    Stack& stack;
    ~Pop() { stack.pop_back(); }
  } pop{stack};
  for (const FieldInfo* field : to.Type()->Fields()) {
    if (!Copied(*field)) continue;
    try {
      CopyFieldAt(*field, to.FieldAddress(*field), from.FieldAddress(*field), rules, depth, stack);
    } catch (const CopyNotStored& e) {
      throw CopyNotStored(e.Message(), e.Within(field->name).Path());
    } catch (const CopyError& e) {
      throw e.Within(field->name);
    }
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
  CopyAny(type, to, from, rules, 0, stack);
}

void CopyField(const FieldInfo& field, void* to, const void* from, const CopyRules& rules) {
  Stack stack;
  CopyFieldAt(field, to, from, rules, 0, stack);
}

void CopyStoredFields(const Instance& to, const Instance& from, const CopyRules& rules) {
  Stack stack;
  CopyRecordFields(to, from, rules, 0, stack);
}

}  // namespace Vorn::Engine::Reflection
