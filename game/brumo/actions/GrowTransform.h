#pragma once
// Scales the entity's object by `factor`, up to `maxScale` on every axis: the creature grows
// a step each time it evolves.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Game::Brumo::Actions {

class GrowTransform final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> _transform;

 public:
  float factor = 1.1f;
  float maxScale = 3.0f;

  static void Reflect(Vorn::Core::Base::NodeBuilder<GrowTransform>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
