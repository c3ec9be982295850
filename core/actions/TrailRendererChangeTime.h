#pragma once
// Sets how long the points of the injected trail live, in seconds: the trail's length.

#include "core/base/CoreAction.h"
#include "core/components/TrailRendererComponent.h"

namespace Vorn::Core::Actions {

class TrailRendererChangeTime final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, then parameters) is this order.
  Base::Injected<Components::TrailRendererComponent> _trailRendererComponent;

 public:
  float time = 1;

  static void Reflect(Base::NodeBuilder<TrailRendererChangeTime>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
