#pragma once
// Makes `source` follow its own object's rotation with lag: after every frame's updates the
// smoothed rotation moves toward the own object's by speed x frame time (unclamped), and
// `source` takes it. The creature's look turns this way behind its body.

#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/SceneObject.h"

class SmoothRotate final : public Vorn::Engine::Component {
 public:
  float speed = 1.0f;
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> source;

  const Vorn::Engine::Quat& SmoothedRotation() const { return _rotation; }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<SmoothRotate>& t);

 protected:
  void Created() override;
  void LateUpdate() override;

 private:
  Vorn::Engine::Quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
