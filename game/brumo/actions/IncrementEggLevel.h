#pragma once
// Lets merges lift the premium-egg level: after an item merges to level index i, the
// premium-egg level follows to offset + i + 1 (SetNewLevel only ever raises it, and only
// from its threshold on). Stops its chain when the secondary counter already stands at the
// merged level.

#include <cstdint>

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "modules/merge/components/MergableComponent.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Game::Brumo::Actions {

class IncrementEggLevel final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Components::PremialEggModelHolder> _premialEggModelHolder;
  Vorn::Core::Base::Injected<Vorn::QuantitativeResource::Components::QuantitativeResourceHandler>
      _quantitativeResourceHandler;
  Vorn::Core::Base::Injected<Vorn::DragMergeMatch::Components::MergableComponent> _mergableComponent;

 public:
  std::int32_t offset = -1;

  static void Reflect(Vorn::Core::Base::NodeBuilder<IncrementEggLevel>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
