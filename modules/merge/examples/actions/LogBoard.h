#pragma once
// Writes the board's state to the information log in one line: the coins (primary
// counter), the highest level when the secondary counter is set, and every stored creature
// by slot, so a headless run or a player's log shows what a session began and ended with.
//   "Board at start: 250 coins, highest level 2; 2 creatures: slot 1 level 2, slot 4 level 1"

#include <string>

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class LogBoard final : public Core::Base::CoreAction {
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;

 public:
  // What the line begins with.
  std::string label = "Board";

  // The line Action writes.
  std::string Line() const;

  static void Reflect(Core::Base::NodeBuilder<LogBoard>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
