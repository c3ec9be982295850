#pragma once
// Hands the egg template to the hatchery's actions, which instantiate it on free
// placeholders.

#include "core/base/CoreComponent.h"
#include "engine/runtime/SceneObject.h"

namespace Game::Brumo::Components {

class EggPrefab final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> eggPrefab;

  // The template, or ConfigurationError "eggPrefab is not set".
  Vorn::Engine::SceneObject& Template() const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<EggPrefab>& t);

 protected:
  void Configure() override;
};

}  // namespace Game::Brumo::Components
