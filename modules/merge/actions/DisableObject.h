#pragma once
// On an item's entity: takes the item off the board (its slot emptied, its level reset to
// -1) and, when `disable`, hides it, which returns it to the board's pool. The stored
// layout is the caller's to update first.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/merge/components/PlaceableComponent.h"

namespace Vorn::DragMergeMatch::Actions {

class DisableObject final : public Core::Base::CoreAction {
  Core::Base::Injected<Core::Components::TransformComponent> _transformComponent;
  Core::Base::Injected<Components::PlaceableComponent> _placeableComponent;
  Core::Base::Injected<Components::MergableComponent> _mergableComponent;

 public:
  bool disable = true;

  static void Reflect(Core::Base::NodeBuilder<DisableObject>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
