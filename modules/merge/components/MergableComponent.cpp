/*
 * Announces merges and egg instantiation, each through a graph port and an event list. It leaves
 * Idx and the visual untouched, so a level-up happens only if a listener carries it out.
 */
#include "modules/merge/components/MergableComponent.h"

namespace Vorn::DragMergeMatch::Components {

void MergableComponent::Merge() {
  Merged.Invoke();
  onMerged.Invoke();
}

void MergableComponent::OnInstantiateFromEgg() {
  // The list goes before the port here, the reverse of Merge; keep each order, as listeners may
  // count on it.
  onInstantiateFromEgg.Invoke();
  InstantiateFromEgg.Invoke();
}

void MergableComponent::Reflect(Core::Base::NodeBuilder<MergableComponent>& t) {
  t.Base<Core::Base::CoreComponent>().Group("DragMerge");
  t.Field("LevelText", &MergableComponent::LevelText);
  t.Field("Idx", &MergableComponent::Idx).AtLeast(-1);
  t.Field("ItemObject", &MergableComponent::ItemObject);
  t.Output<&MergableComponent::Merged>("Merged");
  t.Output<&MergableComponent::Reinstantiate>("Reinstantiate");
  t.Output<&MergableComponent::InstantiateFromEgg>("InstantiateFromEgg");
  t.Field("onMerged", &MergableComponent::onMerged);
  t.Field("onInstantiateFromEgg", &MergableComponent::onInstantiateFromEgg);
}

}  // namespace Vorn::DragMergeMatch::Components
