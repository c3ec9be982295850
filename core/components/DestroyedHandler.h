#pragma once
// A lifecycle handler: fires when it is destroyed, also with its scene object or at scene unload.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class DestroyedHandler final : public Base::CoreComponent {
 public:
  std::shared_ptr<Base::OutputCorePort> OnDestroyed;

  static void Reflect(Engine::Reflection::TypeBuilder<DestroyedHandler>& t);

 protected:
  void Destroyed() override;
};

}  // namespace Vorn::Core::Components
