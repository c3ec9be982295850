#pragma once
// Recycles the victims that fell behind the creature: UpdatePool of the world's victim pool
// at the creature's position. Before the world is built (no pool yet) it does nothing.

#include "core/base/CoreAction.h"
#include "game/brumo/components/ChunkOptimizer.h"

namespace Game::Brumo::Actions {

class UpdateVictimPool final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<UpdateVictimPool>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Components::ChunkOptimizer> _chunkOptimizer;
};

}  // namespace Game::Brumo::Actions
