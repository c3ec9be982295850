#include "core/base/Register.h"

#include "core/base/ClassFileFinder.h"
#include "core/base/CoreEntity.h"
#include "core/base/EventList.h"
#include "core/base/KVPListsDictionary.h"
#include "core/base/SerializedNodeData.h"

namespace Vorn::Core::Base {

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<Interfaces::ICoreNode>();
  registry.Add<Interfaces::ICoreGraph>();
  registry.Add<CorePort>();
  registry.Add<InputCorePort>();
  registry.Add<OutputCorePort>();
  registry.Add<StrObjDictionary>();
  registry.Add<StrStrDictionary>();
  registry.Add<SerializedNodeData>();
  registry.Add<CoreAction>();
  registry.Add<CoreComponent>();
  registry.Add<CoreEntity>();
  registry.Add<EventCall>();
  registry.Add<EventList>();
  registry.Add<ClassFileDetails>();
}

}  // namespace Vorn::Core::Base
