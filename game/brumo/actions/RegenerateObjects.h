#pragma once
// Restores everything eaten in a chunk (OnRegenerate of each of its regenerate components,
// in order). Chained to the chunk's PositionChanged, so a recycled chunk arrives whole.

#include "core/base/CoreAction.h"
#include "game/brumo/components/ChunkComponent.h"

namespace Game::Brumo::Actions {

class RegenerateObjects final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<RegenerateObjects>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Components::ChunkComponent> _chunkComponent;
};

}  // namespace Game::Brumo::Actions
