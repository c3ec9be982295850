#pragma once
// Flashes a creature when it evolves: Generate (reached from event lists, such as an
// evolution's onLevelChanged) glows the emission of its renderer's material up to white
// and back in a quarter of a second each way. A flash still running is finished first, so
// quick level-ups never leave the creature glowing. The renderer is the skinned mesh
// renderer on its own object, or, for a creature drawn from a plain mesh, its mesh
// renderer; the flash changes the renderer's own copy of the material, never the asset.
// Lives in the global namespace, as the scenes name it.

#include "core/base/CoreComponent.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"

class EvolutionMaterialEffect final : public Vorn::Core::Base::CoreComponent {
 public:
  static constexpr float FlashTime = 0.25f;

  void Generate();
  Vorn::Engine::Renderer* GetRenderer() const { return _renderer.Get(); }

  static void Reflect(Vorn::Core::Base::NodeBuilder<EvolutionMaterialEffect>& t);

 protected:
  // Finds the renderer; ConfigurationError "_renderer is not set" when its object has none.
  void Configure() override;

 private:
  Vorn::Engine::Ref<Vorn::Engine::Renderer> _renderer;
};
