#pragma once
// Position, rotation and scale of a scene object relative to its parent. Every scene
// object has exactly one, first in its component list. The hierarchy itself is owned by
// SceneObject; this class reads it. The world pose is cached: a local change marks the
// transform and its descendants, and the next read recomputes it.

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform* Parent() const;
  std::size_t ChildCount() const;
  Transform& Child(std::size_t index) const;
  // Keeps the world pose when `worldPositionStays`, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;
  Transform* Find(std::string_view childName) const;

  const Vec3& LocalPosition() const { return _localPosition; }
  const Quat& LocalRotation() const { return _localRotation; }
  const Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);

  Vec3 Position() const;
  Quat Rotation() const;
  // The world scale ignoring any shear that rotated parents introduce.
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
  Vec3 LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::FromEuler(degrees)); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::FromEuler(degrees)); }

  Vec3 Forward() const { return Rotation() * Math::Forward; }
  Vec3 Up() const { return Rotation() * Math::Up; }
  Vec3 Right() const { return Rotation() * Math::Right; }
  void SetForward(const Vec3& forward) { SetRotation(Math::LookRotation(forward, Math::Up)); }

  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = Math::Up);
  void LookAt(const Transform& target, const Vec3& worldUp = Math::Up) { LookAt(target.Position(), worldUp); }

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

  // Counts changes of this transform or any ancestor; systems that mirror poses (physics)
  // compare it to skip unchanged objects. It is the largest change stamp along the chain
  // and is cached with the world pose.
  std::uint64_t Version() const;
  // Bumps with every change of any transform: one compare tells that nothing moved at all.
  static std::uint64_t ChangeCount();

  static void Reflect(Reflection::TypeBuilder<Transform>& t);

 private:
  friend class SceneObject;
  // A local value or the parent changed.
  void Touch();
  // Marks this transform and its descendants for recomputing. A marked transform's
  // descendants are all marked (reading one recomputes its ancestors first), so the walk
  // stops at the first marked one.
  void MarkWorldStale();
  void RefreshWorld() const;
  const Mat4& World() const {
    if (_worldStale) RefreshWorld();
    return _world;
  }

  Vec3 _localPosition{0, 0, 0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1, 1, 1};
  std::uint64_t _version = 0;

  mutable Mat4 _world{1.0f};
  mutable Quat _worldRotation{1, 0, 0, 0};
  mutable Vec3 _worldScale{1, 1, 1};
  mutable std::uint64_t _chainVersion = 0;
  mutable bool _worldStale = true;
};

}  // namespace Vorn::Engine
