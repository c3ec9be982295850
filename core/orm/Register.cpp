/*
 * Adds the record base, the repository component with its actions, and the example record and
 * assets to the reflection registry passed in.
 */
#include "core/orm/Register.h"

#include "core/orm/Model.h"
#include "core/orm/actions/InitDefaultRepository.h"
#include "core/orm/actions/LoadRepository.h"
#include "core/orm/actions/SaveRepository.h"
#include "core/orm/components/ScriptableRepository.h"
#include "core/orm/examples/ScriptableSimpleList.h"
#include "core/orm/examples/ScriptableSimpleModel.h"
#include "core/orm/examples/SimpleModel.h"

namespace Vorn::Core::Orm {

void RegisterAll(Engine::Reflection::Registry& registry) {
  namespace ORM = Packages::ScriptableORM;
  namespace Demo = Examples::Models;
  registry.Add<ORM::Model>();
  registry.Add<ORM::Components::ScriptableRepository>();
  registry.Add<ORM::Actions::InitDefaultRepository>();
  registry.Add<ORM::Actions::LoadRepository>();
  registry.Add<ORM::Actions::SaveRepository>();
  registry.Add<Demo::SimpleModel>();
  registry.Add<Demo::ScriptableSimpleModel>();
  // Goes through RegisterListAsset because a list is stored wrapped in a Collection of its record
  // type, which must be registered too; a plain Add would register the asset alone.
  ORM::RegisterListAsset<Demo::ScriptableSimpleList>(registry);
}

}  // namespace Vorn::Core::Orm
