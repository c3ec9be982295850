/*
 * Derives world poses from local values on demand, and turns world-space edits back into local
 * values. The local setters end in Touch, which stamps the transform with a new version and marks
 * it and its descendants stale. World-space reads go through World, which calls RefreshWorld when
 * the cache is stale and so refreshes the ancestors first. World-space setters read the parent's
 * pose, convert, and call a local setter. The cached pose is mutable, so even const getters can
 * write to it.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

Transform* Transform::Parent() const {
  SceneObject* parent = Owner().Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

std::size_t Transform::ChildCount() const {
  return Owner().ChildCount();
}

Transform& Transform::Child(std::size_t index) const {
  return Owner().Child(index).GetTransform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  Owner().SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->Parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view childName) const {
  SceneObject* child = Owner().FindChild(childName);
  return child ? &child->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(const Vec3& p) {
  _localPosition = p;
  Touch();
}

void Transform::SetLocalRotation(const Quat& q) {
  _localRotation = glm::normalize(q);
  Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
  _localScale = s;
  Touch();
}

Vec3 Transform::Position() const {
  return Vec3(World()[3]);
}

Quat Transform::Rotation() const {
  // Called to refresh the cache; the matrix it returns is not needed here.
  World();
  return _worldRotation;
}

Vec3 Transform::LossyScale() const {
  World();
  return _worldScale;
}

void Transform::RefreshWorld() const {
  // Without an owner there is no hierarchy to ask, so the transform counts as a root.
  const Transform* parent = OwnerOrNull() ? Parent() : nullptr;
  const Mat4 local =
      glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1.0f), _localScale);
  if (parent) {
    // World() has to come before the next lines: it brings the parent's rotation, scale and chain
    // version up to date, which are then read straight from its fields.
    _world = parent->World() * local;
    _worldRotation = glm::normalize(parent->_worldRotation * _localRotation);
    _worldScale = parent->_worldScale * _localScale;
    // With an own version of 5 and a parent chain version of 9 the result is 9.
    _chainVersion = std::max(_version, parent->_chainVersion);
  } else {
    _world = local;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
    _chainVersion = _version;
  }
  _worldStale = false;
}

void Transform::MarkWorldStale() {
  if (_worldStale) return;
  _worldStale = true;
  SceneObject* owner = OwnerOrNull();
  if (!owner || owner->ChildCount() == 0) return;
  std::vector<Transform*> pending;
  owner->_children.ForEach([&](SceneObject& child) { pending.push_back(child._transform); });
  // The walk keeps its own stack instead of recursing, so its depth does not use up the call
  // stack.
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    if (t->_worldStale) continue;
    t->_worldStale = true;
    t->Owner()._children.ForEach([&](SceneObject& child) { pending.push_back(child._transform); });
  }
}

void Transform::SetPosition(const Vec3& p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
  const Quat q = Math::FromEuler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(_localRotation * q);
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  const Quat q = Math::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(_localRotation * q);
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = Math::AngleAxis(degrees, axis);
  // Turns the offset from `point`: with point (1,0,0) and position (3,0,0), 180 degrees about y
  // takes the offset (2,0,0) to (-2,0,0) and the position to (-1,0,0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 forward = target - Position();
  // A target at this very position gives no direction, so the rotation is kept.
  if (glm::length(forward) < Math::Epsilon) return;
  SetRotation(Math::LookRotation(forward, worldUp));
}

Mat4 Transform::LocalToWorldMatrix() const {
  return World();
}

Mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(World() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

std::uint64_t Transform::Version() const {
  World();
  return _chainVersion;
}

}  // namespace Vorn::Engine

namespace Vorn::Engine {
namespace {
// One counter for all transforms, so the largest version along a parent chain changes
// whenever any transform of the chain does.
std::uint64_t changeCounter = 0;
}  // namespace
void Transform::Touch() {
  // The stamp is renewed even when the transform is already stale, where MarkWorldStale returns at
  // once.
  _version = ++changeCounter;
  MarkWorldStale();
}
std::uint64_t Transform::ChangeCount() {
  return changeCounter;
}
}  // namespace Vorn::Engine
