/*
 * Places the object at the target's position plus offset, in one jump from SnapToTarget() or by a
 * share of the remaining distance in each LateUpdate(). Both paths end in Aim(), which writes the
 * position before it turns the object. Configure() refuses an empty target and then snaps, while
 * later calls tolerate a target that has gone.
 */
#include "core/components/CameraFollow.h"

#include <cmath>
#include <string>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Core::Components {

void CameraFollow::Configure() {
  if (target.Get() == nullptr) throw Engine::ConfigurationError("target is not set");
  SnapToTarget();
}

void CameraFollow::SnapToTarget() {
  const Engine::Transform* followed = target.Get();
  if (followed == nullptr) return;
  Aim(followed->Position() + offset, *followed);
}

void CameraFollow::LateUpdate() {
  const Engine::Transform* followed = target.Get();
  // A target destroyed on the way leaves the view where it was.
  if (followed == nullptr || App() == nullptr) return;
  const Engine::Vec3 wanted = followed->Position() + offset;
  if (followSpeed <= 0.0f) {
    Aim(wanted, *followed);
    return;
  }
  // Exponential easing, so the lag is the same at any frame rate.
  const float dt = App()->GetTime().DeltaTime();
  // With followSpeed 5 and dt 0.1 the share is 1 - e^-0.5, about 0.39. For a dt of 0 or more it
  // never exceeds 1, so a long frame cannot overshoot the wanted place.
  const float share = 1.0f - std::exp(-followSpeed * dt);
  const Engine::Vec3 current = GetTransform().Position();
  Aim(current + (wanted - current) * share, *followed);
}

void CameraFollow::Aim(const Engine::Vec3& position, const Engine::Transform& followed) {
  auto& transform = GetTransform();
  transform.SetPosition(position);
  // Straight above or below the target there is no up to look with; keep the facing.
  if (!lookAtTarget) return;
  const Engine::Vec3 toTarget = followed.Position() - position;
  // Horizontal distance only: at the default offset of 0, 6, -7 it is 7, so the object turns.
  const float across = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
  if (across > 1e-4f) transform.LookAt(followed.Position());
}

void CameraFollow::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // The isfinite test also catches NaN, which a plain "less than 0" comparison would let through.
  if (!std::isfinite(followSpeed) || followSpeed < 0.0f) {
    problems.push_back(
        {"followSpeed", "a follow speed is 0 (no easing) or more, not " + std::to_string(followSpeed) + "; 5 is kept"});
    followSpeed = 5.0f;
  }
}

void CameraFollow::Reflect(Base::NodeBuilder<CameraFollow>& t) {
  t.Base<Base::CoreComponent>().Group("Core").With(
      Engine::Reflection::SettingsCheck::Of<&CameraFollow::CheckSettings>());
  t.Field("target", &CameraFollow::target);
  t.Field("offset", &CameraFollow::offset);
  t.Field("followSpeed", &CameraFollow::followSpeed).With(Engine::Json::Finite());
  t.Field("lookAtTarget", &CameraFollow::lookAtTarget);
}

}  // namespace Vorn::Core::Components
