/*
 * Moves a rig's transform each late update to the pose of the live virtual camera, with an
 * optional offset and shake on top. Virtual cameras list themselves in the application's
 * CameraRigSystem while enabled; the rig asks it for the live one, updates that camera's own
 * damped pose and copies the result out. Impulse sources add shakes to the same system, which sums
 * them by game time. Offset and shake are never written back to the virtual camera, so they do not
 * disturb its damping.
 */
#include "engine/camerarig/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/json/Json.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

namespace {

// The share of the way covered in `dt` with time constant `damping`; all of it at 0.
float Share(float damping, float dt) {
  // The negated tests also catch NaN. Damping comes first, so undamped motion arrives even when dt
  // is 0. With damping 0.5 and dt 0.5 the share is 1 - 1/e, about 0.63; two half steps towards a
  // fixed goal cover as much as one whole step.
  if (!(damping > 0)) return 1.0f;
  if (!(dt > 0)) return 0.0f;
  return 1.0f - std::exp(-dt / damping);
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A phase in [0, 2 pi) from an impulse's number, so shakes repeat run for run.
float PhaseOf(std::uint64_t n, std::uint64_t salt) {
  // Unsigned overflow wraps, and the mixing relies on it. The salt gives one impulse a separate
  // phase per axis. A remainder of 2500 becomes a quarter turn, pi/2.
  std::uint64_t x = n * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  return static_cast<float>(x % 10000) / 10000.0f * 2.0f * std::numbers::pi_v<float>;
}

}  // namespace

// --- follow body --------------------------------------------------------------------------

void FollowBody::Reflect(Reflection::TypeBuilder<FollowBody>& t) {
  t.Field("followOffset", &FollowBody::followOffset).With(Json::Finite());
  t.Field("damping", &FollowBody::damping).AtLeast(0);
  t.Field("bindToTargetHeading", &FollowBody::bindToTargetHeading);
}

// --- virtual camera -------------------------------------------------------------------------

VirtualCamera* VirtualCamera::FindUnder(const SceneObject& object) {
  // Depth first: the object's own camera wins, then the first found in child order.
  if (auto* own = object.GetComponent<VirtualCamera>()) return own;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (auto* found = FindUnder(object.Child(i))) return found;
  }
  return nullptr;
}

void VirtualCamera::SetFollow(Transform* target) {
  // Setting the same target again, or clearing it, keeps the damped motion going without a jump.
  if (target && target != follow.Get()) _snapNext = true;
  follow.Reset(target);
}

void VirtualCamera::SetLookAt(Transform* target) {
  // The snap flag covers position as well as rotation, so a new look-at target must not raise it
  // while a follow target is being trailed.
  if (target && target != lookAt.Get() && !follow.Get()) _snapNext = true;
  lookAt.Reset(target);
}

void VirtualCamera::Created() {
  // Without targets the camera keeps this starting pose; UpdateState does not read the transform
  // again.
  _position = GetTransform().Position();
  _rotation = GetTransform().Rotation();
  _snapNext = true;
}

VirtualCamera::~VirtualCamera() {
  // The system holds plain pointers, so a camera destroyed while listed has to take itself out.
  if (_listedIn) std::erase(_listedIn->_cameras, this);
}

void VirtualCamera::BecameEnabled() {
  Application* app = App();
  // Being listed already means nothing to do, which keeps a camera from appearing twice.
  if (!app || _listedIn) return;
  _listedIn = &CameraRigSystem::Of(*app);
  _listedIn->_cameras.push_back(this);
  _enabledOrder = ++_listedIn->_order;
}

void VirtualCamera::BecameDisabled() {
  if (_listedIn) std::erase(_listedIn->_cameras, this);
  _listedIn = nullptr;
}

Vec3 VirtualCamera::FollowPoint(const Transform& target) const {
  Vec3 offset = body.followOffset;
  if (body.bindToTargetHeading) {
    // Only the heading turns the offset; the target's pitch does not tilt it. A forward of (0.6,
    // 0.8, 0) flattens to (0.6, 0, 0), hence the normalizing below.
    const Vec3 forward = target.Forward();
    const Vec3 heading(forward.x, 0, forward.z);
    // Facing straight up or down the target has no heading; the offset stays in world axes.
    if (glm::length(heading) > 1e-4f) offset = Math::LookRotation(glm::normalize(heading)) * offset;
  }
  return target.Position() + offset;
}

void VirtualCamera::SnapToTargets() {
  _snapNext = true;
  // A time step of 0 is fine because a snap bypasses the damping.
  UpdateState(0.0f);
}

void VirtualCamera::UpdateState(float dt) {
  // Copied first because the follow step clears the flag before the look-at step needs it.
  const bool snap = _snapNext;
  if (const Transform* target = follow.Get()) {
    const Vec3 wanted = FollowPoint(*target);
    if (Finite(wanted)) {
      if (snap) {
        _position = wanted;
      } else {
        for (int axis = 0; axis < 3; ++axis) {
          // Each axis has its own damping. With 0.5 and a dt of 0.1 the share is about 0.18, so a
          // gap of 10 closes by 1.8.
          _position[axis] += (wanted[axis] - _position[axis]) * Share(body.damping[axis], dt);
        }
      }
    }
    _snapNext = false;
  }
  if (const Transform* target = lookAt.Get()) {
    // Uses the position just updated, so the view is aimed from where the camera now stands.
    const Vec3 towards = target->Position() + lookAtOffset - _position;
    // Straight above or below the target there is no up to look with; the view stays.
    const Vec3 across(towards.x, 0, towards.z);
    if (Finite(towards) && glm::length(across) > 1e-4f) {
      const Quat wanted = Math::LookRotation(glm::normalize(towards));
      _rotation = snap ? wanted : glm::normalize(glm::slerp(_rotation, wanted, Share(lookAtDamping, dt)));
    }
    if (!follow.Get()) _snapNext = false;
  }
}

void VirtualCamera::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  if (!std::isfinite(lookAtDamping) || lookAtDamping < 0) {
    // The message is built before the reset so that it shows the rejected value.
    problems.push_back({"lookAtDamping", "a damping time is 0 (none) or more seconds, not " +
                                             std::to_string(lookAtDamping) + "; 0.1 is kept"});
    lookAtDamping = 0.1f;
  }
}

void VirtualCamera::Reflect(Reflection::TypeBuilder<VirtualCamera>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&VirtualCamera::CheckSettings>());
  t.Field("follow", &VirtualCamera::follow);
  t.Field("lookAt", &VirtualCamera::lookAt);
  t.Field("priority", &VirtualCamera::priority);
  t.Field("body", &VirtualCamera::body);
  t.Field("lookAtOffset", &VirtualCamera::lookAtOffset).With(Json::Finite());
  t.Field("lookAtDamping", &VirtualCamera::lookAtDamping).AtLeast(0);
  t.Method<&VirtualCamera::SnapToTargets>("SnapToTargets");
  t.InternalFrom(&VirtualCamera::_position);
}

// --- extensions and impulses ------------------------------------------------------------------

void CameraOffset::Reflect(Reflection::TypeBuilder<CameraOffset>& t) {
  t.Base<Component>();
  t.Field("offset", &CameraOffset::offset).With(Json::Finite());
}

void ShakeImpulseSource::GenerateImpulse(float strength) {
  Application* app = App();
  // A positive duration is required because Displacement divides by it.
  if (!app || !(strength > 0) || !std::isfinite(strength) || !(duration > 0) || !(amplitude > 0)) return;
  auto& system = CameraRigSystem::Of(*app);
  CameraRigSystem::Impulse impulse;
  impulse.start = app->GetTime().GameTime();
  impulse.strength = amplitude * strength;
  impulse.frequency = frequency;
  impulse.duration = duration;
  system.Add(impulse);
}

void ShakeImpulseSource::Reflect(Reflection::TypeBuilder<ShakeImpulseSource>& t) {
  t.Base<Component>();
  t.Field("amplitude", &ShakeImpulseSource::amplitude).AtLeast(0);
  t.Field("frequency", &ShakeImpulseSource::frequency).AtLeast(0);
  t.Field("duration", &ShakeImpulseSource::duration).AtLeast(0);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  t.Method<static_cast<void (ShakeImpulseSource::*)()>(&ShakeImpulseSource::GenerateImpulse)>("GenerateImpulse");
}

// --- the rig ----------------------------------------------------------------------------------

void CameraRig::LateUpdate() {
  Application* app = App();
  if (!app) return;
  auto& system = CameraRigSystem::Of(*app);
  VirtualCamera* live = system.Live();
  // A camera that becomes live starts where it should be, not where the last one was.
  if (live != _live.Get() && live) live->_snapNext = true;
  _live.Reset(live);
  // Done before the check for a live camera, so spent impulses are dropped even while there is
  // none.
  const Vec3 shake = system.Displacement(app->GetTime().GameTime()) * impulseGain;
  _shake = Finite(shake) ? shake : Vec3(0);
  if (!live) return;
  live->UpdateState(app->GetTime().DeltaTime());
  Vec3 position = live->StatePosition();
  const Quat rotation = live->StateRotation();
  if (const auto* extension = live->GetComponent<CameraOffset>(); extension && extension->IsEnabled()) {
    // Rotated by the view, so the offset runs along the camera's axes, not the world's.
    if (Finite(extension->offset)) position += rotation * extension->offset;
  }
  GetTransform().SetPositionAndRotation(position + rotation * _shake, rotation);
}

void CameraRig::Reflect(Reflection::TypeBuilder<CameraRig>& t) {
  t.Base<Component>();
  t.Field("impulseGain", &CameraRig::impulseGain).AtLeast(0);
  t.InternalFrom(&CameraRig::_live);
}

CameraRigSystem& CameraRigSystem::Of(Application& app) {
  if (auto* system = app.GetSystem<CameraRigSystem>()) return *system;
  return app.AddSystem<CameraRigSystem>();
}

CameraRigSystem* CameraRigSystem::Find(const Application& app) {
  return app.GetSystem<CameraRigSystem>();
}

VirtualCamera* CameraRigSystem::Live() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : _cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    // Equal priorities go to the camera enabled last: with priorities 10, 10 and 5 enabled in that
    // order, the second is live.
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->_enabledOrder > best->_enabledOrder)) {
      best = camera;
    }
  }
  return best;
}

void CameraRigSystem::Add(const Impulse& impulse) {
  Impulse added = impulse;
  const std::uint64_t n = ++_emitted;
  added.phase = Vec3(PhaseOf(n, 1), PhaseOf(n, 2), PhaseOf(n, 3));
  _impulses.push_back(added);
}

Vec3 CameraRigSystem::Displacement(double now) {
  // Runs first so that the remaining impulses have time left and the fade below stays above zero.
  std::erase_if(_impulses, [&](const Impulse& i) { return now - i.start >= i.duration; });
  Vec3 sum(0);
  const float tau = 2.0f * std::numbers::pi_v<float>;
  for (const Impulse& i : _impulses) {
    const auto age = static_cast<float>(now - i.start);
    if (age < 0) continue;
    // The squared fade reaches zero at the end, so removal causes no jump. Strength 2 at half the
    // duration gives 2 * 0.5 * 0.5 = 0.5.
    const float left = 1.0f - age / i.duration;
    const float envelope = i.strength * left * left;
    // Three slightly different rates, so the shake does not run along one line.
    const float w = tau * i.frequency * age;
    sum += envelope * Vec3(std::sin(w + i.phase.x), std::sin(w * 1.13f + i.phase.y), std::sin(w * 0.87f + i.phase.z));
  }
  return sum;
}

}  // namespace Vorn::Engine
