#pragma once
// A check of a type's settings after they were read from a file. A type registers one with
// t.With(SettingsCheck::Of<&T::CheckSettings>()); loaders run the checks of the type and of
// its bases once the fields are read, report each problem with the file and the JSON path
// of the field, and go on. A check that refuses a value puts the field back to its default
// itself, so a bad setting never reaches the running object.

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

// Runs the checks of the object's type and of each base, the base first.
inline std::vector<SettingProblem> CheckSettings(const Instance& object) {
  std::vector<SettingProblem> problems;
  if (!object) return problems;
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = object.Type(); t; t = t->Base()) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const auto* check = (*it)->Attribute<SettingsCheck>(); check && check->check) {
      check->check(object.Type()->CastTo(object.Object(), **it), problems);
    }
  }
  return problems;
}

}  // namespace Vorn::Engine::Reflection
