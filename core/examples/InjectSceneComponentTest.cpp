/*
 * Advances the injected transform's rotation by one step per Action call and returns true, scaling
 * the step by frame time so speed doesn't depend on frame rate.
 */
#include "core/examples/InjectSceneComponentTest.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Examples {

bool InjectSceneComponentTest::Action() {
  Engine::Transform& transform = *_transform;
  Engine::Application* app = transform.App();
  if (!app)
    throw Engine::ConfigurationError("InjectSceneComponentTest: '" + transform.Owner().Name() +
                                     "' is not in a running scene");
  const float degrees = 10.0f * app->GetTime().DeltaTime();
  // The step goes on the right so it turns about the object's own axis; a DeltaTime of 0.02 gives
  // 0.2 degrees.
  transform.SetRotation(transform.Rotation() * Engine::Math::AngleAxis(degrees, Engine::Math::Up));
  return true;
}

void InjectSceneComponentTest::Reflect(Base::NodeBuilder<InjectSceneComponentTest>& t) {
  t.Base<Base::CoreAction>().Group("Core/Examples");
  t.Field("_transform", &InjectSceneComponentTest::_transform).Private();
}

}  // namespace Vorn::Core::Examples
