#pragma once
// Pays the board's income into the coins (primary): the production of every item in the
// stored layout, per second since the last payout (secondary, Unix seconds on the wall
// clock), at most ten minutes at once, also for the time the game was closed. The sum is
// worked in 64 bits and capped at the largest 32-bit amount. A layout entry the catalogue
// has no level for produces nothing, with a warning naming layout, entry and catalogue.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/CoreAction.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/DragMergeItemModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

class ProduceResource final : public Core::Base::CoreAction {
  Core::Base::Injected<QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemModelHolder> _dragMergeItemModelHolder;
  Core::Base::Injected<DragMergeMatch::Components::DragMergeItemMapModelHolder> _dragMergeItemMapModelHolder;
  // Working values of the last run.
  std::int32_t _nowTimestamp = 0;
  std::int32_t _oldTimestamp = 0;
  std::int32_t _amount = 0;
  // The (entry, item index) pairs past the catalogue found by the last run: each is warned
  // of once while it stays, not at every payout.
  std::vector<std::pair<std::int32_t, std::int32_t>> _reported;

 public:
  std::int32_t NowTimestamp() const { return _nowTimestamp; }
  std::int32_t OldTimestamp() const { return _oldTimestamp; }
  std::int32_t Amount() const { return _amount; }

  static void Reflect(Core::Base::NodeBuilder<ProduceResource>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::DragMergeMatch::Examples::Actions
