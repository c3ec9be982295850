#pragma once
// The board: its slots, found under the board object by Refresh, and the pool of item
// objects it hands out. A slot is free when no item sits on it and it holds no egg.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/reflection/InterfaceRef.h"
#include "engine/runtime/SceneObject.h"
#include "modules/merge/Interfaces.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Components {

class PlaceholderListHandler final : public Core::Base::CoreComponent {
 public:
  std::vector<Engine::Ref<PlaceholderComponent>> Placeholders;
  std::vector<Engine::Ref<Engine::SceneObject>> Items;
  Engine::Ref<Engine::SceneObject> draggableItemPrefab;
  Engine::Reflection::InterfaceRef<Interfaces::IPlaceholderEggs> _premialEggModelHolder;
  Core::Base::InputCorePort Refresh;
  Core::Base::OutputCorePort SpawnItemCall;
  Core::Base::OutputCorePort OnRefreshed;

  // Fills Placeholders with the active slots under the board object in hierarchy order,
  // numbers them 0, 1, 2, ... and fires OnRefreshed.
  void OnRefresh();

  std::int32_t Count() const { return static_cast<std::int32_t>(Placeholders.size()); }
  // How many slots Refresh would find now, for checks made before the board runs.
  std::int32_t SlotsUnderBoard() const;
  // Slot idx; std::out_of_range outside the list.
  PlaceholderComponent& At(std::int32_t idx) const;
  bool IsFree(const PlaceholderComponent& slot) const;
  bool HasEmptyPlaceholder() const;
  PlaceholderComponent* GetEmptyPlaceholder() const;
  // One of the free slots, uniformly at random, or null.
  PlaceholderComponent* GetRandomEmptyPlaceholder() const;
  // The first pooled item that still exists and is inactive, activated; else a new copy of
  // draggableItemPrefab under the board object. Not yet on any slot.
  Engine::SceneObject* GetOrInstantiateDragableItem();
  // Slot idx's position plus its placeOffset; std::out_of_range outside the list.
  Engine::Vec3 GetItemPosition(std::int32_t idx) const;
  void SpawnNewItem() { SpawnItemCall.Invoke(); }

  static void Reflect(Core::Base::NodeBuilder<PlaceholderListHandler>& t);
};

}  // namespace Vorn::DragMergeMatch::Components
