/*
 * Configure finds the renderer once and keeps it in _renderer; Generate then tweens the emission
 * colour of that renderer's material, and does nothing while the renderer or the application is
 * absent.
 */
#include "game/brumo/EvolutionMaterialEffect.h"

#include "engine/render/Material.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/Tweens.h"

using Vorn::Engine::Color;
using Vorn::Engine::Material;

void EvolutionMaterialEffect::Configure() {
  Vorn::Engine::Renderer* renderer = GetComponent<Vorn::Engine::SkinnedMeshRenderer>();
  if (!renderer) renderer = GetComponent<Vorn::Engine::Renderer>();
  if (!renderer) throw Vorn::Engine::ConfigurationError("_renderer is not set");
  _renderer = renderer;
}

void EvolutionMaterialEffect::Generate() {
  Vorn::Engine::Renderer* renderer = _renderer.Get();
  Vorn::Engine::Application* app = App();
  if (!renderer || !app) return;
  Material* material = renderer->material();
  auto& tweens = Vorn::Engine::Tweens::Of(*app);
  // The new tween turns back to the colour it starts from, so starting on a half-lit material
  // would leave it half lit. Finishing the running flash first brings the resting colour back.
  tweens.KillTweensOf(*material, /*complete=*/true);
  tweens
      .ColorTo(
          *material, [material] { return material->GetColor(Material::EmissionColorName); },
          [material](const Color& c) { material->SetColor(Material::EmissionColorName, c); }, Color{1, 1, 1, 1},
          FlashTime)
      .SetLoops(2, Vorn::Engine::LoopType::Yoyo);
}

void EvolutionMaterialEffect::Reflect(Vorn::Core::Base::NodeBuilder<EvolutionMaterialEffect>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("_renderer", &EvolutionMaterialEffect::_renderer).Private();
  t.Method<&EvolutionMaterialEffect::Generate>("Generate");
}
