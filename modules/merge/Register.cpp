/*
 * Makes the drag-and-merge module's types known to a reflection registry through one function,
 * RegisterAll. It adds the egg interface, the models, the list assets and the components first,
 * then the actions that merge, fill, spawn and drag, and last the types of the Examples namespace.
 * The function keeps no state and works only on the registry it is handed.
 */
#include "modules/merge/Register.h"

#include "core/orm/ScriptableList.h"
#include "engine/reflection/Registry.h"
#include "modules/merge/Interfaces.h"
#include "modules/merge/actions/CheckEmptyPlaceholder.h"
#include "modules/merge/actions/DisableObject.h"
#include "modules/merge/actions/DisablePlaceableObject.h"
#include "modules/merge/actions/FillFromModel.h"
#include "modules/merge/actions/ForceSetItemIndexFromResourceModel.h"
#include "modules/merge/actions/RefundMoneyForItem.h"
#include "modules/merge/actions/SpawnItemOnRandomPlaceholder.h"
#include "modules/merge/actions/drag/CreateShadowCloneAction.h"
#include "modules/merge/actions/drag/DestroyShadowCloneAction.h"
#include "modules/merge/actions/drag/DragAction.h"
#include "modules/merge/actions/drag/PlaceOnPlaceholderAction.h"
#include "modules/merge/actions/merge/DestroyItemObject.h"
#include "modules/merge/actions/merge/IncrementItem.h"
#include "modules/merge/actions/merge/SpawnItem.h"
#include "modules/merge/actions/merge/TryMergeItems.h"
#include "modules/merge/actions/merge/UpdateItemLevelText.h"
#include "modules/merge/actions/merge/UpdateItemProduceText.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/DraggableComponent.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"
#include "modules/merge/components/ShadowCloneComponent.h"
#include "modules/merge/examples/actions/ActivateSceneObject.h"
#include "modules/merge/examples/actions/BuyNewItem.h"
#include "modules/merge/examples/actions/DisactivateSceneObject.h"
#include "modules/merge/examples/actions/LogBoard.h"
#include "modules/merge/examples/actions/ProduceResource.h"
#include "modules/merge/examples/actions/ResourceAmountToText.h"
#include "modules/merge/examples/actions/UpdateBuyButton.h"
#include "modules/merge/examples/actions/UpdateMaximalItemLevel.h"
#include "modules/merge/examples/actions/UpdateMinimalItemLevel.h"
#include "modules/merge/examples/components/SceneObjectHolder.h"
#include "modules/merge/examples/components/TextHolder.h"
#include "modules/merge/models/DragMergeItemModel.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"
#include "modules/merge/models/DragMergeMapItemModel.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"

namespace Vorn::DragMergeMatch {

// Nothing here discovers types by itself: a new type of this module needs its include above and
// its own line below.
void RegisterAll(Engine::Reflection::Registry& registry) {
  namespace ORM = Core::Packages::ScriptableORM;
  // This is an abstract interface that its own Reflect marks as hidden. No class that implements
  // it is added in this function.
  registry.Add<Interfaces::IPlaceholderEggs>();
  registry.Add<Models::DragMergeItemModel>();
  registry.Add<Models::DragMergeMapItemModel>();
  // The two list assets go through the ORM's helper instead of a plain Add, so a further list type
  // belongs beside them in the same form.
  ORM::RegisterListAsset<Models::DragMergeItemScriptableList>(registry);
  ORM::RegisterListAsset<Models::DragMergeMapItemScriptableList>(registry);
  // Slot and item belong together: PlaceOn attaches a PlaceholderComponent and a
  // PlaceableComponent to each other.
  registry.Add<Components::PlaceholderComponent>();
  registry.Add<Components::PlaceableComponent>();
  // CheckEmptyPlaceholder, added further down, has this component injected and asks it for a free
  // slot.
  registry.Add<Components::PlaceholderListHandler>();
  registry.Add<Components::DraggableComponent>();
  registry.Add<Components::ShadowCloneComponent>();
  registry.Add<Components::MergableComponent>();
  registry.Add<Components::DragMergeItemModelHolder>();
  registry.Add<Components::DragMergeItemMapModelHolder>();
  registry.Add<Actions::Merge::TryMergeItems>();
  registry.Add<Actions::Merge::IncrementItem>();
  registry.Add<Actions::Merge::SpawnItem>();
  registry.Add<Actions::Merge::DestroyItemObject>();
  registry.Add<Actions::Merge::UpdateItemLevelText>();
  // From here the actions sit directly in Actions and no longer in Actions::Merge, so the
  // qualifier changes with them.
  registry.Add<Actions::FillFromModel>();
  registry.Add<Actions::SpawnItemOnRandomPlaceholder>();
  registry.Add<Actions::ForceSetItemIndexFromResourceModel>();
  registry.Add<Actions::RefundMoneyForItem>();

  // Dragging and dropping.
  registry.Add<Actions::Drag::DragAction>();
  registry.Add<Actions::Drag::CreateShadowCloneAction>();
  registry.Add<Actions::Drag::DestroyShadowCloneAction>();
  registry.Add<Actions::Drag::PlaceOnPlaceholderAction>();
  registry.Add<Actions::CheckEmptyPlaceholder>();
  registry.Add<Actions::DisablePlaceableObject>();
  registry.Add<Actions::DisableObject>();

  // Shop, production and read-outs.
  registry.Add<Examples::Components::SceneObjectHolder>();
  registry.Add<Examples::Components::TextHolder>();
  registry.Add<Examples::Actions::ActivateSceneObject>();
  registry.Add<Examples::Actions::DisactivateSceneObject>();
  registry.Add<Examples::Actions::ResourceAmountToText>();
  registry.Add<Examples::Actions::UpdateBuyButton>();
  registry.Add<Examples::Actions::UpdateMinimalItemLevel>();
  registry.Add<Examples::Actions::UpdateMaximalItemLevel>();
  registry.Add<Examples::Actions::BuyNewItem>();
  registry.Add<Examples::Actions::ProduceResource>();
  registry.Add<Examples::Actions::LogBoard>();
  // Unlike its neighbours, this one belongs to Actions::Merge; it stands here with the read-outs,
  // so look in both places before adding a merge action, or it may end up registered twice.
  registry.Add<Actions::Merge::UpdateItemProduceText>();
}

}  // namespace Vorn::DragMergeMatch
