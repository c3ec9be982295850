#pragma once
// Rebuilds the egg objects of a loaded board from the premium-egg record. It does not look
// for eggs already there, so a board runs it once per load, after its placeholders and the
// record are loaded.

#include "core/base/CoreAction.h"
#include "core/base/Injected.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/PremialEggModelHolder.h"
#include "modules/merge/components/DragMergeItemMapModelHolder.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Game::Brumo::Actions {

class FillEggsFromModel final : public Vorn::Core::Base::CoreAction {
 private:
  Vorn::Core::Base::Injected<Vorn::DragMergeMatch::Components::PlaceholderListHandler> _placeholderListHandler;
  Vorn::Core::Base::Injected<Components::PremialEggModelHolder> _premialEggModelHolder;
  Vorn::Core::Base::Injected<Vorn::DragMergeMatch::Components::DragMergeItemMapModelHolder>
      _dragMergeItemMapModelHolder;
  Vorn::Core::Base::Injected<Components::EggPrefab> _eggPrefab;

 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<FillEggsFromModel>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
