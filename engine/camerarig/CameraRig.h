#pragma once
// The camera rig: virtual cameras say where a camera should be (following a target at an
// offset, looking at another, each with damping), and the CameraRig on a real camera's
// object puts the camera there after every frame's updates, shaken by the impulses that
// shake sources emit. Graphs drive the rig through its calls (set the targets and the
// follow offset, pull the camera-offset extension, emit an impulse of a strength); the
// same code moves the camera transform headless and in a window.
//
// Scenes place the rig under the camera: a CameraRig beside the Camera, and a child with a
// VirtualCamera, optionally a CameraOffset and a ShakeImpulseSource. A virtual camera's
// own transform only gives its starting pose; what it computes never moves it, so it may
// sit under the camera it drives.

#include <cstdint>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {

class CameraRigSystem;
class SceneObject;
class VirtualCamera;

// Where a virtual camera stands relative to its follow target: the follow body.
struct FollowBody {
  // From the target to the camera, in world axes (or turned with the target's heading when
  // `bindToTargetHeading` is set).
  Vec3 followOffset{0, 6, -7};
  // Per world axis, the time in seconds in which the camera closes about two thirds of the
  // distance to where it should be; 0 follows at once.
  Vec3 damping{0.3f, 0.3f, 0.3f};
  bool bindToTargetHeading = false;
  static void Reflect(Reflection::TypeBuilder<FollowBody>& t);
};

// One camera shot: where a camera should be, and where it should look.
class VirtualCamera final : public Component {
 public:
  VirtualCamera() = default;
  ~VirtualCamera() override;

  Ref<Transform> follow;
  Ref<Transform> lookAt;
  // The rig shows the enabled virtual camera of the highest priority (the last enabled of
  // equals).
  int priority = 10;
  FollowBody body;
  // Added to the look-at target's position: the point looked at.
  Vec3 lookAtOffset{0, 0, 0};
  // The time in seconds in which the view turns about two thirds of the way to the target;
  // 0 turns at once.
  float lookAtDamping = 0.1f;

  // The virtual camera on `object` or its descendants (depth first, inactive ones
  // included), or null: the one under a camera.
  static VirtualCamera* FindUnder(const SceneObject& object);

  void SetFollow(Transform* target);
  void SetLookAt(Transform* target);
  FollowBody& Body() { return body; }
  void SetFollowOffset(const Vec3& offset) { body.followOffset = offset; }

  // The pose the virtual camera computed last, before its extensions and shakes.
  const Vec3& StatePosition() const { return _position; }
  const Quat& StateRotation() const { return _rotation; }
  // Moves the pose toward the targets by `dt` seconds of damping. The first update after
  // a follow target is set places the camera at once, so it does not sweep in from afar.
  void UpdateState(float dt);
  // Places the pose at the targets at once.
  void SnapToTargets();

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<VirtualCamera>& t);

 protected:
  void Created() override;
  void BecameEnabled() override;
  void BecameDisabled() override;

 private:
  friend class CameraRigSystem;
  friend class CameraRig;
  Vec3 FollowPoint(const Transform& target) const;
  Vec3 _position{0};
  Quat _rotation{1, 0, 0, 0};
  bool _snapNext = true;
  std::uint64_t _enabledOrder = 0;
  CameraRigSystem* _listedIn = nullptr;
};

// The camera-offset extension: shifts the virtual camera on its object by `offset` in the
// camera's own axes after the follow body and the aim (a negative z pulls the camera back
// along its view), for graphs to drive (a car's speed pulling the view back).
class CameraOffset final : public Component {
 public:
  Vec3 offset{0, 0, 0};
  static void Reflect(Reflection::TypeBuilder<CameraOffset>& t);
};

// Emits camera-shake impulses. Each impulse shakes every rig for `duration` seconds,
// `amplitude` units per unit of strength at its start, decaying as the square of the time
// left, at about `frequency` shakes a second.
class ShakeImpulseSource final : public Component {
 public:
  float amplitude = 0.05f;
  float frequency = 15.0f;
  float duration = 0.4f;

  // An impulse of `strength` (a speed, a hit's force); one that is not above 0 or not a
  // number shakes nothing.
  void GenerateImpulse(float strength);
  // An impulse of strength 1, for inspector event lists.
  void GenerateImpulse() { GenerateImpulse(1.0f); }

  static void Reflect(Reflection::TypeBuilder<ShakeImpulseSource>& t);
};

// On a camera's object: after every frame's updates, updates the live virtual camera and
// puts the object at its pose, with its CameraOffset and the sum of the live impulses.
class CameraRig final : public Component {
 public:
  // How strongly the impulses shake this camera.
  float impulseGain = 1.0f;

  // The virtual camera shown at the last update, or null.
  VirtualCamera* LiveCamera() const { return _live.Get(); }
  // The shake added at the last update.
  const Vec3& Shake() const { return _shake; }

  static void Reflect(Reflection::TypeBuilder<CameraRig>& t);

 protected:
  void LateUpdate() override;

 private:
  Ref<VirtualCamera> _live;
  Vec3 _shake{0};
};

// The rig's shared state in one application: the enabled virtual cameras and the live
// impulses.
class CameraRigSystem final : public System {
 public:
  static CameraRigSystem& Of(Application& app);
  static CameraRigSystem* Find(const Application& app);

  // The enabled, active virtual camera of the highest priority, or null.
  VirtualCamera* Live() const;

  struct Impulse {
    double start = 0;
    float strength = 0;  // amplitude times the emitted strength
    float frequency = 0;
    float duration = 0;
    Vec3 phase{0};
  };
  void Add(const Impulse& impulse);
  // The summed displacement of the impulses at game time `now`; impulses that are over
  // are dropped.
  Vec3 Displacement(double now);
  std::size_t LiveImpulses() const { return _impulses.size(); }

 private:
  friend class VirtualCamera;
  std::vector<VirtualCamera*> _cameras;
  std::vector<Impulse> _impulses;
  std::uint64_t _order = 0;
  std::uint64_t _emitted = 0;
};

}  // namespace Vorn::Engine
