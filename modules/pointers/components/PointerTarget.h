#pragma once
// Marks a scene object that off-screen pointers point at. PointerTargetsList finds these
// under its object.

#include "core/base/CoreComponent.h"
#include "core/components/TransformComponent.h"

namespace Vorn::EnemyPointers::Components {

class PointerTarget final : public Core::Base::CoreComponent {
 public:
  // The transform component of its own object, found when created; may be empty, the
  // pointers then read the object's transform directly.
  Core::Components::TransformComponent* TransformComponent() const { return _transformComponent.Get(); }

  static void Reflect(Core::Base::NodeBuilder<PointerTarget>& t);

 protected:
  void Configure() override { _transformComponent.Reset(GetComponent<Core::Components::TransformComponent>()); }

 private:
  Engine::Ref<Core::Components::TransformComponent> _transformComponent;
};

}  // namespace Vorn::EnemyPointers::Components
