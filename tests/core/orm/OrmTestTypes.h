#pragma once
// Records and assets that only the tests use: one field of every kind SetField serves,
// and assets of a second record type to show kind and record mismatches.

#include <cstdint>
#include <string>

#include "core/orm/Model.h"
#include "core/orm/ScriptableList.h"
#include "core/orm/ScriptableModel.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Object.h"

namespace Vorn::Testing::Orm {

namespace ORM = Core::Packages::ScriptableORM;

enum class Mood { Calm = 0, Busy = 1, Angry = 7 };

class EveryFieldRecord : public ORM::Model {
 public:
  bool flag = false;
  std::int32_t count = 0;
  float ratio = 0;
  Mood mood = Mood::Calm;
  std::string label;
  ORM::NullableString note;
  Engine::Ref<Engine::Object> target;
  int notStored = 5;

  // SetField is for the record's own setters; the tests reach it through this one.
  template <class F>
  bool Set(F& field, std::type_identity_t<F> value, std::string_view propertyName) {
    return SetField(field, std::move(value), propertyName);
  }
  // Names no property: SetField takes the setter's own name.
  bool SetCount(std::int32_t value) { return SetField(count, value); }

  static void Reflect(Engine::Reflection::TypeBuilder<EveryFieldRecord>& t) {
    t.Base<ORM::Model>();
    t.Field("flag", &EveryFieldRecord::flag);
    t.Field("count", &EveryFieldRecord::count);
    t.Field("ratio", &EveryFieldRecord::ratio);
    t.Field("mood", &EveryFieldRecord::mood);
    t.Field("label", &EveryFieldRecord::label);
    t.Field("note", &EveryFieldRecord::note);
    t.Field("target", &EveryFieldRecord::target);
    t.Field("notStored", &EveryFieldRecord::notStored).NotStored();
  }
};

class EveryFieldModelAsset final : public ORM::ScriptableModel<EveryFieldRecord> {
 public:
  using ScriptableModel::ScriptableModel;
  static void Reflect(Engine::Reflection::TypeBuilder<EveryFieldModelAsset>& t) {
    t.Base<Engine::Object>();
    ReflectAsset(t);
  }
};

class EveryFieldListAsset final : public ORM::ScriptableList<EveryFieldRecord> {
 public:
  using ScriptableList::ScriptableList;
  static void Reflect(Engine::Reflection::TypeBuilder<EveryFieldListAsset>& t) {
    t.Base<Engine::Object>();
    ReflectAsset(t);
  }
};

inline void RegisterTestTypes() {
  auto& registry = Engine::Reflection::Registry::Global();
  if (registry.Find<EveryFieldRecord>()) return;
  registry.Add<EveryFieldRecord>();
  registry.Add<EveryFieldModelAsset>();
  ORM::RegisterListAsset<EveryFieldListAsset>(registry);
}

// Records every change a record announces.
struct ChangeRecorder {
  struct Change {
    ORM::Model* sender;
    std::string property;
  };
  std::vector<Change> changes;

  void OnChanged(ORM::Model& sender, std::string_view property) { changes.push_back({&sender, std::string(property)}); }
  ORM::PropertyChangedListener Listener() {
    return ORM::PropertyChangedListener::Bind<&ChangeRecorder::OnChanged>(this);
  }
};

}  // namespace Vorn::Testing::Orm
