#include "core/orm/actions/LoadRepository.h"

#include "engine/Errors.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

Components::ScriptableRepository& LoadRepository::Repository() const {
  // Wiring fills the field or fails loudly; only an action run unwired gets here empty.
  if (!_scriptableRepository) throw Engine::ConfigurationError("_scriptableRepository is not set");
  return *_scriptableRepository;
}

bool LoadRepository::Action() {
  Repository().GetRepository().Load();
  return true;
}

void LoadRepository::Reflect(Engine::Reflection::TypeBuilder<LoadRepository>& t) {
  t.Name("Vorn.Core.Packages.ScriptableORM.Actions.LoadRepository").Base<Base::CoreAction>().Group("Scriptable ORM");
  t.Field("_scriptableRepository", &LoadRepository::_scriptableRepository).Private().Inject();
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
