#pragma once
// Removes every point of the injected trail, so it starts again from the object.

#include "core/base/CoreAction.h"
#include "core/components/TrailRendererComponent.h"

namespace Vorn::Core::Actions {

class TrailRendererResetTime final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<TrailRendererResetTime>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::TrailRendererComponent> _trailRendererComponent;
};

}  // namespace Vorn::Core::Actions
