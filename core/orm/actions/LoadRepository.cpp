/*
 * Runs the asset's Load as one chain step and drops its result; a reference that is no storable
 * asset throws InvalidCastError out of Action instead.
 */
#include "core/orm/actions/LoadRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

bool LoadRepository::Action() {
  _scriptableRepository->GetRepository().Load();
  return true;
}

void LoadRepository::Reflect(Base::NodeBuilder<LoadRepository>& t) {
  t.Base<Base::CoreAction>().Group("Scriptable ORM");
  t.Field("_scriptableRepository", &LoadRepository::_scriptableRepository).Private();
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
