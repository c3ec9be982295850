/*
 * Turns the sizes set on a collider, together with its world scale, into Bullet collision shapes
 * and volumes, and keeps the physics world informed. Enabling adds the collider to its
 * application's world; disabling or destroying it takes it out through _world. Setters only store
 * a value and report the change, while shapes come from BuildShape. That returns null with a text
 * in `error` when the values cannot make a shape. Volume has no such way to fail and always
 * returns a number.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/json/Json.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {
namespace {

// Negative scales mirror an object, and sizes must come out positive regardless.
Vec3 Abs(const Vec3& v) {
  return Vec3(std::abs(v.x), std::abs(v.y), std::abs(v.z));
}

bool Finite(float f) {
  return std::isfinite(f);
}

}  // namespace

Collider::Collider() = default;
Collider::Collider(Kind kind) : _kind(kind) {}
BoxCollider::BoxCollider() : Collider(Kind::Box) {}
SphereCollider::SphereCollider() : Collider(Kind::Sphere) {}
CapsuleCollider::CapsuleCollider() : Collider(Kind::Capsule) {}

Collider::~Collider() {
  // Only reached while registered if the world outlives the normal disable path; no
  // callbacks can run for a collider that is already half destroyed.
  if (_world) _world->RemoveCollider(*this, false);
}

// Without an application the collider stays unregistered, which is why the other callbacks test
// _world first.
void Collider::BecameEnabled() {
  if (Application* app = App()) PhysicsWorld::Of(*app).AddCollider(*this);
}

void Collider::BecameDisabled() {
  if (_world) _world->RemoveCollider(*this);
}

// Does nothing for a collider outside any world, or for one already marked as changed.
void Collider::MarkChanged() {
  if (_world && !_changed) _world->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again reports nothing; the other setters report every call.
  if (_trigger == trigger) return;
  _trigger = trigger;
  MarkChanged();
}

void Collider::SetCenter(const Vec3& center) {
  _center = center;
  MarkChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
  _size = size;
  MarkChanged();
}

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  MarkChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  MarkChanged();
}

void CapsuleCollider::SetAxis(std::int32_t axis) {
  _axis = axis;
  MarkChanged();
}

void MeshCollider::SetSourceMesh(Ref<Mesh> mesh) {
  _mesh = std::move(mesh);
  // Key sees only the mesh's address and element counts, so the same mesh set again with moved
  // vertices would look unchanged. The flag records the request apart from the key, and is set
  // before the world is told.
  _rebuildShape = true;
  MarkChanged();
}

void MeshCollider::SetConvex(bool convex) {
  _convex = convex;
  MarkChanged();
}

void Collider::Destroyed() {
  if (Application* app = App()) {
    if (PhysicsWorld* world = PhysicsWorld::Find(*app)) world->FlushExits();
  }
}

// --- box ---------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool, std::string& error) {
  // Bullet takes half sizes. Size (2, 1, 4) at scale (1, -2, 1) gives (1, 1, 2).
  const Vec3 half = Abs(_size * scale) * 0.5f;
  if (!Finite(half.x) || !Finite(half.y) || !Finite(half.z)) {
    error = "box size is not finite";
    return nullptr;
  }
  // Decides the margin below: a half size of 0.02 gets a margin of 0.01, while from 0.08 up
  // Bullet's default stays.
  const float smallest = std::max(std::min({half.x, half.y, half.z}), 1e-4f);
  // A side of 0 still gets a little thickness, so a flat box remains a usable shape.
  const Vec3 clamped = glm::max(half, Vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(BulletMath::ToBt(clamped));
  // The default margin sits inside the box; thin boxes need a thinner one.
  if (smallest < 0.08f) shape->setMargin(smallest * 0.5f);
  return shape;
}

// Uses the sizes without the minimum of BuildShape, so a flat box has a volume of 0.
float BoxCollider::Volume(const Vec3& scale) const {
  const Vec3 s = Abs(_size * scale);
  return s.x * s.y * s.z;
}

// --- sphere ------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool, std::string& error) {
  const Vec3 s = Abs(scale);
  // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1, 3, 2)
  // becomes 1.5.
  const float r = std::abs(_radius) * std::max({s.x, s.y, s.z});
  if (!Finite(r)) {
    error = "sphere radius is not finite";
    return nullptr;
  }
  return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

float SphereCollider::Volume(const Vec3& scale) const {
  const Vec3 s = Abs(scale);
  // Has to follow the same rule as BuildShape, or the volume would belong to another sphere.
  const float r = std::abs(_radius) * std::max({s.x, s.y, s.z});
  return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

// --- capsule -----------------------------------------------------------------------

namespace {
// Radius and length of the straight part of a capsule at a world scale.
std::pair<float, float> CapsuleDimensions(float radius, float height, int axis, const Vec3& scale) {
  const Vec3 s = Abs(scale);
  // The larger scale of the two axes across the capsule, as its section has to stay round.
  const float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::abs(radius) * radial;
  // Indexing by axis needs 0 to 2: BuildShape refuses other values first, and Volume clamps them.
  const float h = std::abs(height) * s[axis];
  // The height includes both round ends. Radius 0.5 and height 2 leave a straight part of 1; a
  // height of 0.8 leaves 0, which is a sphere.
  return {r, std::max(0.0f, h - 2.0f * r)};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool, std::string& error) {
  if (_axis < 0 || _axis > 2) {
    error = "capsule direction " + std::to_string(_axis) + " is not 0 (x), 1 (y) or 2 (z)";
    return nullptr;
  }
  const auto [r, straight] = CapsuleDimensions(_radius, _height, _axis, scale);
  if (!Finite(r) || !Finite(straight)) {
    error = "capsule size is not finite";
    return nullptr;
  }
  // Bullet's capsules take the radius and the straight part, not the full height.
  const float rr = std::max(r, 1e-4f);
  switch (_axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(rr, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(rr, straight);
    default: return std::make_unique<btCapsuleShape>(rr, straight);
  }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  const auto [r, straight] = CapsuleDimensions(_radius, _height, std::clamp(_axis, 0, 2), scale);
  const float pi = std::numbers::pi_v<float>;
  // A cylinder plus the two ends as one sphere: radius 0.5 and straight part 1 give about 0.785 +
  // 0.524 = 1.309.
  return pi * r * r * straight + 4.0f / 3.0f * pi * r * r * r;
}

// --- mesh --------------------------------------------------------------------------

Collider::ShapeKey MeshCollider::Key() const {
  ShapeKey k;
  const Mesh* m = _mesh.Get();
  k.mesh = m;
  // Mixes both counts into one number, so a mesh that grew or shrank in place gets another key: 8
  // vertices and 36 indices give 63388. Moved vertices with equal counts do not show.
  k.meshSize = m ? m->vertices.size() * 7919 + m->triangles.size() : 0;
  k.convex = _convex;
  return k;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) {
  const Mesh* m = _mesh.Get();
  if (!m) {
    error = "it has no mesh";
    return nullptr;
  }
  // Has to pass before the triangle loop below uses the indices to read vertices.
  if (const std::string problem = m->TriangleProblem(); !problem.empty()) {
    error = "mesh '" + m->Name() + "' " + problem;
    return nullptr;
  }
  for (const Vec3& v : m->vertices) {
    if (!Math::IsFinite(v)) {
      error = "mesh '" + m->Name() + "' has a vertex that is not finite";
      return nullptr;
    }
  }
  // Bullet's triangle mesh shape is meant for bodies that do not move, so a dynamic body gets the
  // convex hull even when _convex is off.
  if (_convex || forDynamicBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& v : m->vertices) {
      const Vec3 p = v * scale;
      // With false the bounds are not recomputed for every point; recalcLocalAabb does it once
      // after the loop.
      hull->addPoint(BulletMath::ToBt(p), false);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  auto data = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
    const Vec3 a = m->vertices[static_cast<std::size_t>(m->triangles[i])] * scale;
    const Vec3 b = m->vertices[static_cast<std::size_t>(m->triangles[i + 1])] * scale;
    const Vec3 c = m->vertices[static_cast<std::size_t>(m->triangles[i + 2])] * scale;
    // The false skips Bullet's search for equal vertices, which would compare each new one with
    // all before it.
    data->addTriangle(BulletMath::ToBt(a), BulletMath::ToBt(b), BulletMath::ToBt(c), false);
  }
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
  // The shape only points at the triangle data, so the collider has to own it for as long as the
  // shape is in use. Each rebuild replaces it, and the shape built before must not be used after
  // that.
  _meshData = std::move(data);
  return shape;
}

float MeshCollider::Volume(const Vec3& scale) const {
  const Mesh* m = _mesh.Get();
  if (!m) return 0;
  // The volume of the scaled bounding box, not of the mesh itself. Extents are half sizes, hence
  // the factor of 2.
  const Vec3 e = Abs(m->ComputeBounds().extents * scale) * 2.0f;
  return e.x * e.y * e.z;
}

// --- registration ------------------------------------------------------------------

void Collider::Reflect(Reflection::TypeBuilder<Collider>& t) {
  t.Base<Component>().Hidden();
  t.Field("trigger", &Collider::_trigger);
  t.Field("center", &Collider::_center).With(Json::Finite());
  t.InternalFrom(&Collider::_world);
}

void BoxCollider::Reflect(Reflection::TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>();
  // The limit belongs to the reflected field; SetSize stores whatever it is given, and BuildShape
  // takes the absolute value.
  t.Field("size", &BoxCollider::_size).AtLeast(0);
}

void SphereCollider::Reflect(Reflection::TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>();
  t.Field("radius", &SphereCollider::_radius).AtLeast(0);
}

void CapsuleCollider::Reflect(Reflection::TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>();
  t.Field("radius", &CapsuleCollider::_radius).AtLeast(0);
  t.Field("height", &CapsuleCollider::_height).AtLeast(0);
  // SetAxis does not apply this range, so BuildShape checks the axis again.
  t.Field("axis", &CapsuleCollider::_axis).Range(0, 2);
}

void MeshCollider::Reflect(Reflection::TypeBuilder<MeshCollider>& t) {
  t.Base<Collider>();
  t.Field("mesh", &MeshCollider::_mesh);
  t.Field("convex", &MeshCollider::_convex);
}

}  // namespace Vorn::Engine
