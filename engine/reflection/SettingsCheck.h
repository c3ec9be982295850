#pragma once
// A check of a type's settings after they were read from a file. A type registers one with
// t.With(SettingsCheck::Of<&T::CheckSettings>()); loaders run the checks of the type, of its
// bases and of the records it holds by value (an event list checks its entries) once the
// fields are read, report each problem with the file and the JSON path of the field, and go
// on. A check that refuses a value puts the field back to its default itself, so a bad
// setting never reaches the running object.

#include <memory>
#include <string>
#include <vector>

#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Reflection {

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
inline bool HasChecks(const TypeInfo& type, int depth = 0) {
  if (depth > CheckedRecordDepth) return false;
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    if (t->Attribute<SettingsCheck>()) return true;
  }
  for (const FieldInfo* field : type.Fields()) {
    const ValueType* held = field->type;
    if (held->kind == ValueKind::List && held->element) held = held->element;
    if (held->kind != ValueKind::Record) continue;
    if (const TypeInfo* record = Registry::Global().Find(held->target); record && HasChecks(*record, depth + 1)) {
      return true;
    }
  }
  return false;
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
    const TypeInfo* record = Registry::Global().Find(list ? type.element->target : type.target);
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
  if (!object) return problems;
  Detail::CheckSettingsOf(object, "", problems, 0);
  return problems;
}

}  // namespace Vorn::Engine::Reflection
