#pragma once
// Marks an object that is eaten and must come back (plants, food, victims): OnRegenerate
// fires Regenerate, and the object's graph restores it (activates it again, resets its
// state). The victim pool calls it for an eaten victim it recycles; a moved chunk
// (RegenerateObjects) for everything eaten in it. Such an object comes and goes on its own,
// so it keeps its own mesh when the chunk's static meshes are merged.

#include "core/base/CoreComponent.h"
#include "engine/render/MeshCombiner.h"

namespace Game::Brumo::Components {

class RegenerateComponent final : public Vorn::Core::Base::CoreComponent, public Vorn::Engine::KeepsOwnMesh {
 public:
  Vorn::Core::Base::OutputCorePort Regenerate;

  void OnRegenerate() { Regenerate.Invoke(); }

  static void Reflect(Vorn::Core::Base::NodeBuilder<RegenerateComponent>& t);
};

}  // namespace Game::Brumo::Components
