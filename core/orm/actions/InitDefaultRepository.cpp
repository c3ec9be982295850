#include "core/orm/actions/InitDefaultRepository.h"

#include "engine/Errors.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

Components::ScriptableRepository& InitDefaultRepository::Repository() const {
  // Wiring fills the field or fails loudly; only an action run unwired gets here empty.
  if (!_scriptableRepository) throw Engine::ConfigurationError("_scriptableRepository is not set");
  return *_scriptableRepository;
}

bool InitDefaultRepository::Action() {
  Repository().GetRepository().Fill(Repository().GetDefaultRepository());
  return true;
}

void InitDefaultRepository::Reflect(Engine::Reflection::TypeBuilder<InitDefaultRepository>& t) {
  t.Name("Vorn.Core.Packages.ScriptableORM.Actions.InitDefaultRepository")
      .Base<Base::CoreAction>()
      .Group("Scriptable ORM");
  t.Field("_scriptableRepository", &InitDefaultRepository::_scriptableRepository).Private().Inject();
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
