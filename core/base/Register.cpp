/*
 * Adds types to the registry passed in, in a fixed order: two hidden interfaces, ports,
 * dictionaries, the stored node form, then the action, component and entity types. Rebuilding a
 * stored action looks CoreAction up in the global registry and refuses every name when that entry
 * is absent.
 */
#include "core/base/Register.h"

#include "core/base/ClassFileFinder.h"
#include "core/base/CoreEntity.h"
#include "core/base/KVPListsDictionary.h"
#include "core/base/SerializedNodeData.h"

namespace Vorn::Core::Base {

void RegisterAll(Engine::Reflection::Registry& registry) {
  // The interfaces first, so the node and graph types can name them as implemented.
  registry.Add<Interfaces::ICoreNode>(+[](Engine::Reflection::TypeBuilder<Interfaces::ICoreNode>& t) { t.Hidden(); });
  registry.Add<Interfaces::ICoreGraph>(+[](Engine::Reflection::TypeBuilder<Interfaces::ICoreGraph>& t) { t.Hidden(); });
  registry.Add<CorePort>();
  registry.Add<InputCorePort>();
  registry.Add<OutputCorePort>();
  registry.Add<StrObjDictionary>();
  registry.Add<StrStrDictionary>();
  registry.Add<SerializedNodeData>();
  registry.Add<CoreAction>();
  registry.Add<CoreComponent>();
  registry.Add<CoreEntity>();
  registry.Add<ClassFileDetails>();
}

}  // namespace Vorn::Core::Base
