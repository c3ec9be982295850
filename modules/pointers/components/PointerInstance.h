#pragma once
// One pointer, made from the pointer template by EnemyPointers2D or EnemyPointers3D and
// placed by their animate actions: the target it follows and the visual it hides near the
// target and shows again.

#include "core/base/CoreComponent.h"
#include "core/components/TransformComponent.h"
#include "modules/pointers/components/PointerTarget.h"

namespace Vorn::EnemyPointers::Components {

class PointerInstance final : public Core::Base::CoreComponent {
 public:
  // The pointer's visual; unset, the transform component of the pointer's own object.
  Engine::Ref<Core::Components::TransformComponent> transformComponent;
  Core::Base::InputCorePort Hide;
  Core::Base::InputCorePort Show;
  Core::Base::OutputCorePort OnHidden;
  Core::Base::OutputCorePort OnShown;
  Engine::Ref<Components::PointerTarget> PointerTarget;

  // Deactivates the visual's object and fires OnHidden.
  void HidePointer();
  // Activates the visual's object and fires OnShown.
  void ShowPointer();

  static void Reflect(Core::Base::NodeBuilder<PointerInstance>& t);

 protected:
  void Configure() override;

 private:
  void SetVisible(bool visible);
};

}  // namespace Vorn::EnemyPointers::Components
