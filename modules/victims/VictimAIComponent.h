#pragma once
// A victim's arrival settings and its arrival event: the movers (KinematicMoveAI,
// MoveVictimToTarget) read minMoveDistance and PointReached and call OnTargetReached,
// whose TargetReached the victim's graph chains to NextCorner or a new target. Keeps the
// local position it had when created, to go back to it (ResetPosition).

#include "core/base/CoreComponent.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"

namespace Vorn::VictimAI::Components {

class VictimAIComponent final : public Core::Base::CoreComponent {
 public:
  Core::Base::InputCorePort ResetPosition;
  // Closer than this to its target, a victim has arrived.
  float minMoveDistance = 0.1f;
  // A victim marked so never moves; it only reports arrival.
  bool PointReached = false;
  Core::Base::OutputCorePort TargetReached;

  void OnTargetReached() { TargetReached.Invoke(); }
  // Back to the local position recorded at creation: a victim whose parent moved keeps its
  // place relative to the parent.
  void RevertToInitPosition();
  const Engine::Vec3& InitialLocalPosition() const { return _localPosition; }

  static void Reflect(Core::Base::NodeBuilder<VictimAIComponent>& t);

 protected:
  void Configure() override;

 private:
  Engine::Ref<Engine::Transform> _transform;
  Engine::Vec3 _localPosition{0.0f};
};

}  // namespace Vorn::VictimAI::Components
