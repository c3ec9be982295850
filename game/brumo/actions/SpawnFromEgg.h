#pragma once
// Hatches an egg: puts a board item on the egg's placeholder at the level the resource
// handler's primary counter gives (amount + offset - 1), writes it to the stored layout and
// announces the hatch on the item. The egg's graph then removes the egg from the record and
// destroys the egg object.

#include <cstdint>

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/EggItem.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/resources/components/QuantitativeResourceHandler.h"

namespace Game::Brumo::Actions {

class SpawnFromEgg final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Vorn::QuantitativeResource::Components::QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<Components::EggItem> _eggItem;
  // The hatched creature is written to the stored layout at once, so it is on the board
  // after a restart even if it is never moved (the egg's own entry is gone by then).
  Vorn::Core::Base::Injected<Vorn::DragMergeMatch::Components::DragMergeItemMapModelHolder>
      _dragMergeItemMapModelHolder;

 public:
  std::int32_t offset = -3;

  static void Reflect(Vorn::Core::Base::NodeBuilder<SpawnFromEgg>& t);

 protected:
  // False, with the egg left in place, when no slot can take the creature, and for an egg
  // that has already hatched. A counter that gives a level below the first one hatches
  // level 1, with a warning. Without a layout to store the creature in, nothing hatches
  // (ConfigurationError), since an unstored creature is lost at the next launch.
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
