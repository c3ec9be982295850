#pragma once
// A check of a type's settings after they were read from a file. A type registers one with
// t.With(SettingsCheck::Of<&T::CheckSettings>()); loaders run the checks of the type, of its
// bases and of the records it holds by value (an event list checks its entries) once the
// fields are read, report each problem with the file and the JSON path of the field, and go
// on. A check that refuses a value puts the field back to its default itself, so a bad
// setting never reaches the running object.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Reflection {

// The registered type a field's value description holds (its record, or what its reference
// or pointer names), or null. Kept per description once found, since reading, checking and
// copying ask it for every object and hashing the type's name each time is most of their
// lookups; what is not found is asked again, so a type registered later is found then.
const TypeInfo* TargetTypeOf(const ValueType& type);

namespace Detail {
template <class M>
struct MemberOfMethod;
template <class C, class R, class... A>
struct MemberOfMethod<R (C::*)(A...)> {
  using Class = C;
};
}  // namespace Detail

struct SettingProblem {
  // The field's path below the object's fields ("size", "onClick.calls[1].methodName").
  std::string field;
  std::string message;
};

struct SettingsCheck final : Attribute {
  void (*check)(void* registeringObject, std::vector<SettingProblem>& problems) = nullptr;

  // For a member `void CheckSettings(std::vector<SettingProblem>&)` of T.
  template <auto Method>
  static std::shared_ptr<const SettingsCheck> Of() {
    using T = typename Detail::MemberOfMethod<decltype(Method)>::Class;
    auto attribute = std::make_shared<SettingsCheck>();
    attribute->check = [](void* object, std::vector<SettingProblem>& problems) {
      (static_cast<T*>(object)->*Method)(problems);
    };
    return attribute;
  }
};

namespace Detail {

// Records held by value nest at most this deep in what the checks look into.
constexpr int CheckedRecordDepth = 8;

// Whether the type, a base, or a record it holds by value (alone or in a list) has a check.
inline bool FindChecks(const TypeInfo& type, int depth) {
  if (depth > CheckedRecordDepth) return false;
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    if (t->Attribute<SettingsCheck>()) return true;
  }
  for (const FieldInfo* field : type.Fields()) {
    const ValueType* held = field->type;
    if (held->kind == ValueKind::List && held->element) held = held->element;
    if (held->kind != ValueKind::Record) continue;
    if (const TypeInfo* record = TargetTypeOf(*held); record && FindChecks(*record, depth + 1)) return true;
  }
  return false;
}

// The same, asked for every object read or copied: kept per type, and worked out again
// once more types are registered (one of them may be a record the type holds).
inline bool HasChecks(const TypeInfo& type) {
  struct Known {
    std::size_t types = 0;
    bool checks = false;
  };
  thread_local std::unordered_map<const TypeInfo*, Known> known;
  const std::size_t types = Registry::Global().Types().size();
  Known& entry = known[&type];
  if (entry.types != types) entry = {types, FindChecks(type, 0)};
  return entry.checks;
}

inline void CheckSettingsOf(const Instance& object, const std::string& prefix, std::vector<SettingProblem>& problems,
                            int depth) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = object.Type(); t; t = t->Base()) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const auto* check = (*it)->Attribute<SettingsCheck>(); check && check->check) {
      const std::size_t before = problems.size();
      check->check(object.Type()->CastTo(object.Object(), **it), problems);
      for (std::size_t i = before; i < problems.size(); ++i) problems[i].field.insert(0, prefix);
    }
  }
  if (depth >= CheckedRecordDepth) return;
  // Records held by value (an event list of a button, the entries of a list) check their
  // own settings, under the path of the field that holds them.
  for (const FieldInfo* field : object.Type()->Fields()) {
    const ValueType& type = *field->type;
    const bool list = type.kind == ValueKind::List && type.element && type.element->kind == ValueKind::Record;
    if (type.kind != ValueKind::Record && !list) continue;
    const TypeInfo* record = TargetTypeOf(list ? *type.element : type);
    if (!record || !HasChecks(*record)) continue;
    void* address = object.FieldAddress(*field);
    if (!list) {
      CheckSettingsOf(Instance(address, record), prefix + field->name + ".", problems, depth + 1);
      continue;
    }
    for (std::size_t i = 0, n = type.listSize(address); i < n; ++i) {
      CheckSettingsOf(Instance(type.listAt(address, i), record), prefix + field->name + "[" + std::to_string(i) + "].",
                      problems, depth + 1);
    }
  }
}

}  // namespace Detail

// Runs the checks of the object's type and of each base, the base first, then those of the
// records its fields hold by value, with the field's path before each problem's
// ("onClick.calls[1].methodName").
inline std::vector<SettingProblem> CheckSettings(const Instance& object) {
  std::vector<SettingProblem> problems;
  if (!object || !Detail::HasChecks(*object.Type())) return problems;
  Detail::CheckSettingsOf(object, "", problems, 0);
  return problems;
}

}  // namespace Vorn::Engine::Reflection
