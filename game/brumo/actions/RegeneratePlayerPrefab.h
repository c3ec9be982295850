#pragma once
// Brings the creature back after it was deactivated: moves it by (10 i, 0, 10 j), i and j
// drawn from -2 to 2, and activates it.

#include "core/base/CoreAction.h"
#include "game/brumo/components/ChunkOptimizer.h"

namespace Game::Brumo::Actions {

class RegeneratePlayerPrefab final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<RegeneratePlayerPrefab>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Components::ChunkOptimizer> _chunkOptimizer;
};

}  // namespace Game::Brumo::Actions
