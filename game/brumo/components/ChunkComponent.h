#pragma once
// The root of a level's chunk template: the chunk's size, its grid cell, what regrows in it
// and the jointed bodies that sleep in it. When the world streamer gives the chunk a new
// cell, PositionChanged fires at once (graphs chain RegenerateObjects to it), before the
// chunk is moved there.

#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Math.h"
#include "game/brumo/components/RegenerateComponent.h"

namespace Game::Brumo::Components {

class ChunkComponent final : public Vorn::Core::Base::CoreComponent {
 public:
  // Every RegenerateComponent on the chunk and under it, inactive ones included.
  std::vector<Vorn::Engine::Ref<RegenerateComponent>> regenerateObjects;
  // The jointed bodies (a body that is not kinematic and whose object carries a
  // configurable joint) put to sleep as kinematic bodies.
  std::vector<Vorn::Engine::Ref<Vorn::Engine::Rigidbody>> rigidbodies;
  Vorn::Core::Base::OutputCorePort PositionChanged;

  // World size along x and z.
  const Vorn::Engine::Vec2& ChunkSize() const { return _chunkSize; }
  void SetChunkSize(const Vorn::Engine::Vec2& size) { _chunkSize = size; }
  // Grid cell. Setting a cell other than the stored one (squared distance 1e-10 or more)
  // stores it and fires PositionChanged.
  const Vorn::Engine::Vec2& ChunkPos() const { return _chunkPos; }
  void SetChunkPos(const Vorn::Engine::Vec2& cell);

  // Makes every body of `rigidbodies` kinematic; WakeUp makes them move freely again.
  void Sleep();
  void WakeUp();

  static void Reflect(Vorn::Core::Base::NodeBuilder<ChunkComponent>& t);

 protected:
  void Configure() override;

 private:
  Vorn::Engine::Vec2 _chunkSize{50.0f, 50.0f};
  Vorn::Engine::Vec2 _chunkPos{0.0f, 0.0f};
};

}  // namespace Game::Brumo::Components
