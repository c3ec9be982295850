#pragma once
// Hands the scene object's own transform to the actions that receive it by injection
// (most transform actions). Fills its reference itself at creation.

#include "core/base/CoreComponent.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Core::Components {

class TransformComponent final : public Base::CoreComponent {
 public:
  // The scene object's transform; empty before creation.
  Engine::Transform* Transform() const { return _transform.Get(); }

  static void Reflect(Base::NodeBuilder<TransformComponent>& t);

 protected:
  void Configure() override { _transform.Reset(&GetTransform()); }

 private:
  Engine::Ref<Engine::Transform> _transform;
};

}  // namespace Vorn::Core::Components
