#include "core/base/CoreComponent.h"

#include "core/base/CoreEntity.h"
#include "engine/Guid.h"
#include "engine/SceneObject.h"

namespace Vorn::Core::Base {

void CoreComponent::Validate() {
  if (_nodeID.empty()) _nodeID = Engine::Guid::NewText();
}

CoreEntity* CoreComponent::Entity() const { return OwnerOrNull() ? Owner().GetComponent<CoreEntity>() : nullptr; }

void CoreComponent::Created() {
  // A node needs its graph: add the entity if the object has none yet, as the editor
  // would have when the component was added.
  if (!Entity()) Owner().AddComponent<CoreEntity>();
  Configure();
}

void CoreComponent::Reflect(Engine::Reflection::TypeBuilder<CoreComponent>& t) {
  t.Name("Vorn.Core.Base.CoreComponent").Base<Engine::Component>().Hidden();
  t.Field("_nodeID", &CoreComponent::_nodeID).Private().Stored().ReadOnly();
  t.Field("_nodePosition", &CoreComponent::_nodePosition).Private().Stored().HideInInspector();
  t.Field("_serializedObjects", &CoreComponent::_serializedObjects).Private().Stored();
  t.Field("_serializedStrings", &CoreComponent::_serializedStrings).Private().Stored();
}

void StrObjDictionary::Reflect(Engine::Reflection::TypeBuilder<StrObjDictionary>& t) {
  t.Name("Vorn.Core.Base.StrObjDictionary");
  t.Field("keys", &StrObjDictionary::keys);
  t.Field("values", &StrObjDictionary::values);
}

void StrStrDictionary::Reflect(Engine::Reflection::TypeBuilder<StrStrDictionary>& t) {
  t.Name("Vorn.Core.Base.StrStrDictionary");
  t.Field("keys", &StrStrDictionary::keys);
  t.Field("values", &StrStrDictionary::values);
}

}  // namespace Vorn::Core::Base
