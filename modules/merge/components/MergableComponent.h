#pragma once
// The merge side of a board item: its level (catalogue index, -1 while off the board), the
// visual of that level and its label, and the events that rebuild them.

#include <cstdint>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiText.h"

namespace Vorn::DragMergeMatch::Components {

class MergableComponent final : public Core::Base::CoreComponent {
 public:
  static constexpr std::int32_t OffBoard = -1;

  Engine::Ref<Engine::Ui::UiText> LevelText;
  std::int32_t Idx = OffBoard;
  // The current level's visual, a child of the item object.
  Engine::Ref<Engine::SceneObject> ItemObject;
  Core::Base::OutputCorePort Merged;
  Core::Base::OutputCorePort Reinstantiate;
  Core::Base::OutputCorePort InstantiateFromEgg;
  Engine::EventList<> onMerged;
  Engine::EventList<> onInstantiateFromEgg;

  // Merged, then onMerged.
  void Merge();
  void OnReinstantiate() { Reinstantiate.Invoke(); }
  // onInstantiateFromEgg, then InstantiateFromEgg.
  void OnInstantiateFromEgg();

  static void Reflect(Core::Base::NodeBuilder<MergableComponent>& t);
};

}  // namespace Vorn::DragMergeMatch::Components
