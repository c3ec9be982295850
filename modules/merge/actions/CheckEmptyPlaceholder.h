#pragma once
// Branches on whether the board has a free slot (HasEmpty), e.g. before the shop takes the
// coins for an item it could not place. The chain goes on either way.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Vorn::DragMergeMatch::Actions {

class CheckEmptyPlaceholder final : public Core::Base::CoreAction {
  Core::Base::Injected<Components::PlaceholderListHandler> _placeholderListHandler;

 public:
  Core::Base::OutputCorePort HasEmpty;

  static void Reflect(Core::Base::NodeBuilder<CheckEmptyPlaceholder>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Actions
