#pragma once
// Marks a shadow clone: the stand-in that follows the finger while its item stays put.

#include "core/base/CoreComponent.h"
#include "engine/runtime/Transform.h"
#include "modules/merge/components/DraggableComponent.h"

namespace Vorn::DragMergeMatch::Components {

class ShadowCloneComponent final : public Core::Base::CoreComponent {
 public:
  // The item whose clone this is; set when the clone is made.
  Engine::Ref<DraggableComponent> original;

  Engine::Transform* Transform() const { return _transform.Get(); }

  static void Reflect(Core::Base::NodeBuilder<ShadowCloneComponent>& t);

 protected:
  void Configure() override { _transform.Reset(&GetTransform()); }

 private:
  Engine::Ref<Engine::Transform> _transform;
};

}  // namespace Vorn::DragMergeMatch::Components
