#pragma once
// Collider shapes. A collider on an object with a Rigidbody (on it or a parent) is part of
// that body; without one it is static. The physics world builds the simulation shape from
// these settings and the transform's lossy scale, and notices when they change.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/reflection/Registry.h"
#include "engine/render/Mesh.h"

class btCollisionShape;
class btCollisionObject;
class btStridingMeshInterface;

namespace Vorn::Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // The settings `isTrigger` and `center` are declared at the end of the class.

  // The body this collider belongs to, or null for a static collider (or one that is not
  // in a physics world yet).
  Rigidbody* AttachedRigidbody() const { return _body; }
  bool IsInWorld() const { return _world != nullptr; }

  static void Reflect(Reflection::TypeBuilder<Collider>& t);

  // Which shape class, for the comparisons that skip the virtual Key().
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Other };

  // What the simulation shape is built from; a change of it rebuilds the shape.
  struct ShapeKey {
    std::array<float, 4> values{};
    const void* mesh = nullptr;
    std::size_t meshSize = 0;
    bool convex = false;
    bool operator==(const ShapeKey&) const = default;
  };

 protected:
  void BecameEnabled() override;
  void BecameDisabled() override;
  void Destroyed() override;

  virtual ShapeKey Key() const = 0;
  // Key() without the virtual call for the primitive shapes; `kind` is this collider's.
  ShapeKey CurrentKey(Kind kind) const;
  ShapeKey CurrentKey() const { return CurrentKey(_kind); }
  // A shape at the given world scale, or null with `error` set.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) = 0;
  // Volume at unit density, to weight the automatic centre of mass of a compound body.
  virtual float Volume(const Vec3& scale) const = 0;
  // Meshes need their triangle data kept while the shape lives.
  std::unique_ptr<btStridingMeshInterface> _meshData;

  explicit Collider(Kind kind);

 private:
  friend class PhysicsWorld;

  // Identity of a simulation object: which component owns it. The world reads it back
  // from Bullet's user pointer.
  PhysicsWorld* _world = nullptr;
  Rigidbody* _body = nullptr;
  std::unique_ptr<btCollisionShape> _shape;
  std::unique_ptr<btCollisionObject> _object;  // own object (static colliders and triggers)
  std::uint32_t _id = 0;
  std::size_t _index = 0;  // in the world's collider list
  int _childIndex = -1;    // in the body's compound shape
  int _layer = 0;
  bool _pending = true;  // attachment or shape not resolved yet
  bool _appliedTrigger = false;
  Kind _kind = Kind::Other;
  ShapeKey _appliedKey;
  Vec3 _appliedCenter{0};
  Vec3 _appliedScale{1};
  std::uint64_t _version = 0;
  bool _hasIgnores = false;

  // The settings come last, right before the shape fields of the derived class: every query
  // compares them all (PhysicsWorld::CollidersAsApplied), and so reads one or two cache
  // lines per collider.
 public:
  bool isTrigger = false;
  // Offset of the shape in the object's local space (ignored by mesh colliders).
  Vec3 center{0};
};

class BoxCollider final : public Collider {
 public:
  BoxCollider();
  Vec3 size{1};
  static void Reflect(Reflection::TypeBuilder<BoxCollider>& t);

 protected:
  friend class Collider;
  ShapeKey Key() const override { return {{size.x, size.y, size.z, 0}}; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;
};

class SphereCollider final : public Collider {
 public:
  SphereCollider();
  float radius = 0.5f;
  static void Reflect(Reflection::TypeBuilder<SphereCollider>& t);

 protected:
  friend class Collider;
  ShapeKey Key() const override { return {{radius, 0, 0, 0}}; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;
};

// A capsule along one local axis: 0 = x, 1 = y, 2 = z. `height` includes both caps.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider();
  float radius = 0.5f;
  float height = 2.0f;
  std::int32_t direction = 1;
  static void Reflect(Reflection::TypeBuilder<CapsuleCollider>& t);

 protected:
  friend class Collider;
  ShapeKey Key() const override { return {{radius, height, static_cast<float>(direction), 0}}; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;
};

// A triangle mesh. Concave meshes suit static and kinematic colliders; a dynamic body uses
// the convex hull of the vertices (set `convex`, or it is used with a warning).
class MeshCollider final : public Collider {
 public:
  Ref<Mesh> mesh;
  bool convex = false;
  static void Reflect(Reflection::TypeBuilder<MeshCollider>& t);

 protected:
  ShapeKey Key() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;
};

inline Collider::ShapeKey Collider::CurrentKey(Kind kind) const {
  switch (kind) {
    case Kind::Box: return static_cast<const BoxCollider*>(this)->Key();
    case Kind::Sphere: return static_cast<const SphereCollider*>(this)->Key();
    case Kind::Capsule: return static_cast<const CapsuleCollider*>(this)->Key();
    case Kind::Other: break;
  }
  return Key();
}

}  // namespace Vorn::Engine
