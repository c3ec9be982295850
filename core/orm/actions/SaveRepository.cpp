/*
 * Runs the asset's Save as one chain step and drops its result; a reference that is no storable
 * asset throws InvalidCastError out of Action instead.
 */
#include "core/orm/actions/SaveRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

bool SaveRepository::Action() {
  _scriptableRepository->GetRepository().Save();
  return true;
}

void SaveRepository::Reflect(Base::NodeBuilder<SaveRepository>& t) {
  t.Base<Base::CoreAction>().Group("Scriptable ORM");
  t.Field("_scriptableRepository", &SaveRepository::_scriptableRepository).Private();
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
