#pragma once
// On a slot's entity: takes the slot's item off the board (detached and hidden, back in the
// pool) and empties the slot. The stored layout is the caller's to update.

#include "core/base/CoreAction.h"
#include "modules/merge/components/PlaceholderComponent.h"

namespace Vorn::DragMergeMatch::Actions {

class DisablePlaceableObject final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::PlaceholderComponent> _placeholderComponent;

 public:
  static void Reflect(Core::Base::NodeBuilder<DisablePlaceableObject>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
