/*
 * Copies the default contents into the asset as one chain step; the result is true whatever Fill
 * did, and a reference that is no storable asset throws InvalidCastError out of Action.
 */
#include "core/orm/actions/InitDefaultRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

bool InitDefaultRepository::Action() {
  _scriptableRepository->GetRepository().Fill(_scriptableRepository->GetDefaultRepository());
  return true;
}

void InitDefaultRepository::Reflect(Base::NodeBuilder<InitDefaultRepository>& t) {
  t.Base<Base::CoreAction>().Group("Scriptable ORM");
  t.Field("_scriptableRepository", &InitDefaultRepository::_scriptableRepository).Private();
}

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
