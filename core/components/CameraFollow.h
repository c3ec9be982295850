#pragma once
// Keeps its object (a camera, usually) at a fixed offset from a target and, optionally,
// looking at it: the view that follows a creature around a level. It moves after every
// per-frame update, so it sees the target where this frame's physics and movers left it,
// and eases toward its place at `followSpeed` (per second; 0 keeps it exactly there).

#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Core::Components {

class CameraFollow final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::Transform> target;
  // In world axes, so the view does not swing when the target turns.
  Engine::Vec3 offset{0.0f, 6.0f, -7.0f};
  float followSpeed = 5.0f;
  bool lookAtTarget = true;

  // Puts the object at its place at once (also done on creation, so the first frame is
  // already framed).
  void SnapToTarget();

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Base::NodeBuilder<CameraFollow>& t);

 protected:
  void Configure() override;
  void LateUpdate() override;

 private:
  void Aim(const Engine::Vec3& position, const Engine::Transform& followed);
};

}  // namespace Vorn::Core::Components
