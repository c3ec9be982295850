#include "core/orm/actions/SaveRepository.h"

#include "engine/Errors.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

Components::ScriptableRepository& SaveRepository::Repository() const {
  // Wiring fills the field or fails loudly; only an action run unwired gets here empty.
  if (!_scriptableRepository) throw Engine::ConfigurationError("_scriptableRepository is not set");
  return *_scriptableRepository;
}

bool SaveRepository::Action() {
  Repository().GetRepository().Save();
  return true;
}

void SaveRepository::Reflect(Engine::Reflection::TypeBuilder<SaveRepository>& t) {
  t.Name("Vorn.Core.Packages.ScriptableORM.Actions.SaveRepository").Base<Base::CoreAction>().Group("Scriptable ORM");
  t.Field("_scriptableRepository", &SaveRepository::_scriptableRepository).Private().Inject();
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
