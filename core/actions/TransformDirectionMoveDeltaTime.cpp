/*
 * Multiplies MoveSpeed by the frame's delta time and translates by the product, which keeps the
 * speed independent of the frame rate. AppOf throws before any movement when the object is in no
 * running scene.
 */
#include "core/actions/TransformDirectionMoveDeltaTime.h"

#include "core/actions/Support.h"
#include "engine/runtime/Application.h"

namespace Vorn::Core::Actions {

bool TransformDirectionMoveDeltaTime::Action() {
  const float dt = Detail::AppOf(*_transformComponent, "TransformDirectionMoveDeltaTime").GetTime().DeltaTime();
  // With MoveSpeed (0, 0, 3) and a delta of 0.02 the step is (0, 0, 0.06); a second run in the
  // same frame adds it again.
  _transformComponent->GetTransform().Translate(MoveSpeed * dt,
                                                LocalSpace ? Engine::Space::Self : Engine::Space::World);
  return true;
}

void TransformDirectionMoveDeltaTime::Reflect(Base::NodeBuilder<TransformDirectionMoveDeltaTime>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &TransformDirectionMoveDeltaTime::_transformComponent).Private();
  t.Parameter("MoveSpeed", &TransformDirectionMoveDeltaTime::MoveSpeed);
  t.Parameter("LocalSpace", &TransformDirectionMoveDeltaTime::LocalSpace);
}

}  // namespace Vorn::Core::Actions
