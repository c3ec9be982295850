/*
 * Exposes the clone's link to its original and its own transform, which Configure fills at run
 * time and which is therefore not stored.
 */
#include "modules/merge/components/ShadowCloneComponent.h"

namespace Vorn::DragMergeMatch::Components {

void ShadowCloneComponent::Reflect(Core::Base::NodeBuilder<ShadowCloneComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("original", &ShadowCloneComponent::original);
  t.Field("_transform", &ShadowCloneComponent::_transform).Private().NotStored();
}

}  // namespace Vorn::DragMergeMatch::Components
