/*
 * Reaches the object to activate through the injected transform, its one dependency, so the action
 * has no settings of its own.
 */
#pragma once
// Activates the entity's scene object.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Game::Brumo::Actions {

class EnableObject final : public Vorn::Core::Base::CoreAction {
 public:
  static void Reflect(Vorn::Core::Base::NodeBuilder<EnableObject>& t);

 protected:
  bool Action() override;

 private:
  Vorn::Core::Base::Injected<Vorn::Core::Components::TransformComponent> _transform;
};

}  // namespace Game::Brumo::Actions
