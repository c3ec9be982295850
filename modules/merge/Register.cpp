#include "modules/merge/Register.h"

#include "core/orm/ScriptableList.h"
#include "engine/reflection/Registry.h"
#include "modules/merge/Interfaces.h"
#include "modules/merge/actions/FillFromModel.h"
#include "modules/merge/actions/ForceSetItemIndexFromResourceModel.h"
#include "modules/merge/actions/Merge/DestroyItemObject.h"
#include "modules/merge/actions/Merge/IncrementItem.h"
#include "modules/merge/actions/Merge/SpawnItem.h"
#include "modules/merge/actions/Merge/TryMergeItems.h"
#include "modules/merge/actions/Merge/UpdateItemLevelText.h"
#include "modules/merge/actions/RefundMoneyForItem.h"
#include "modules/merge/actions/SpawnItemOnRandomPlaceholder.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/merge/components/DraggableComponent.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"
#include "modules/merge/components/PlaceholderComponent.h"
#include "modules/merge/components/PlaceholderListHandler.h"
#include "modules/merge/components/ShadowCloneComponent.h"
#include "modules/merge/models/DragMergeItemModel.h"
#include "modules/merge/models/DragMergeItemScriptableList.h"
#include "modules/merge/models/DragMergeMapItemModel.h"
#include "modules/merge/models/DragMergeMapItemScriptableList.h"

namespace Vorn::DragMergeMatch {

void RegisterAll(Engine::Reflection::Registry& registry) {
  namespace ORM = Core::Packages::ScriptableORM;
  registry.Add<Interfaces::IPlaceholderEggs>();
  registry.Add<Models::DragMergeItemModel>();
  registry.Add<Models::DragMergeMapItemModel>();
  ORM::RegisterListAsset<Models::DragMergeItemScriptableList>(registry);
  ORM::RegisterListAsset<Models::DragMergeMapItemScriptableList>(registry);
  registry.Add<Components::PlaceholderComponent>();
  registry.Add<Components::PlaceableComponent>();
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
  registry.Add<Actions::FillFromModel>();
  registry.Add<Actions::SpawnItemOnRandomPlaceholder>();
  registry.Add<Actions::ForceSetItemIndexFromResourceModel>();
  registry.Add<Actions::RefundMoneyForItem>();
}

}  // namespace Vorn::DragMergeMatch
