/*
 * Derives a turn from RotationSpeed and the chosen clock's delta, keeps it in _rotation and
 * applies it to the transform. The clocks come from the application, so AppOf throws before
 * anything turns when the object is in no running scene.
 */
#include "core/actions/TransformRotateDeltaTime.h"

#include "core/actions/Support.h"
#include "engine/runtime/Application.h"

namespace Vorn::Core::Actions {

bool TransformRotateDeltaTime::Action() {
  const Engine::Time& time = Detail::AppOf(*_transformComponent, "TransformRotateDeltaTime").GetTime();
  // Overwritten on each run, not summed, so LastRotation gives a single step: (0, 90, 0) with a
  // delta of 0.02 stores (0, 1.8, 0).
  _rotation = RotationSpeed * (UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
  _transformComponent->GetTransform().Rotate(_rotation, LocalSpace ? Engine::Space::Self : Engine::Space::World);
  return true;
}

void TransformRotateDeltaTime::Reflect(Base::NodeBuilder<TransformRotateDeltaTime>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &TransformRotateDeltaTime::_transformComponent).Private();
  t.Parameter("RotationSpeed", &TransformRotateDeltaTime::RotationSpeed);
  t.Parameter("LocalSpace", &TransformRotateDeltaTime::LocalSpace);
  t.Parameter("UnscaledTime", &TransformRotateDeltaTime::UnscaledTime);
  t.Field("_rotation", &TransformRotateDeltaTime::_rotation).Private();
}

}  // namespace Vorn::Core::Actions
