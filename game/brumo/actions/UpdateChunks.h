#pragma once
// Recomputes the creature's chunk and sends the row or column left behind to the far edge
// of the grid (ChunkOptimizer::UpdateChunks). Run it every frame or physics step.

#include "core/base/CoreAction.h"
#include "game/brumo/components/ChunkOptimizer.h"

namespace Game::Brumo::Actions {

class UpdateChunks final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<UpdateChunks>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Components::ChunkOptimizer> _chunkOptimizer;
};

}  // namespace Game::Brumo::Actions
