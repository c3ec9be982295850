#pragma once
// An example action: injection also hands over engine components that are not nodes, here
// the scene object's transform, which it turns about its own y axis at 10 degrees per
// second of scaled frame time.

#include "core/base/CoreAction.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Core::Examples {

class InjectSceneComponentTest final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<InjectSceneComponentTest>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Engine::Transform> _transform;
};

}  // namespace Vorn::Core::Examples
