#pragma once
// Destroys the entity's own scene object with everything on it: at the end of the frame,
// or at once with DestroyImmediate.

#include "core/base/CoreAction.h"
#include "core/components/TransformComponent.h"

namespace Vorn::Core::Actions {

class Destroy final : public Base::CoreAction {
 private:
  // Declared first: the registered field order (injected, then parameters) is this order.
  Base::Injected<Components::TransformComponent> _transformComponent;

 public:
  bool DestroyImmediate = false;

  static void Reflect(Base::NodeBuilder<Destroy>& t);

 protected:
  // Succeeds when the object goes at the end of the frame. Destroyed at once, the object
  // takes this action and its whole graph with it: the action then reports false, so that
  // nothing touches the ports of the freed graph (connections never leave their entity,
  // so no node is left that the chain could still reach).
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
