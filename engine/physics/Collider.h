#pragma once
// Collider shapes. A collider on an object with a Rigidbody (on it or a parent) is part of
// that body; without one it is static. The physics world builds the simulation shape from
// these settings and the transform's lossy scale; each setter marks the collider changed,
// so the world re-reads only what was marked.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/reflection/Registry.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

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

  // Trigger colliders report overlaps and never push anything.
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);
  // Offset of the shape in the object's local space (ignored by mesh colliders).
  const Vec3& Center() const { return _center; }
  void SetCenter(const Vec3& center);

  // The body this collider belongs to, or null for a static collider (or one that is not
  // in a physics world yet).
  Rigidbody* Body() const { return _body; }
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
  // Loading writes the stored settings past the setters.
  void AfterLoad() override { MarkChanged(); }

  // Every setter ends here: the world re-reads this collider at the next query or step, and
  // only the colliders marked so.
  void MarkChanged();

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
  // The shape is rebuilt at the next preparation even if its key is the same (a mesh set
  // again after its triangles were edited in place).
  bool _rebuildShape = false;

  explicit Collider(Kind kind);

 private:
  friend class PhysicsWorld;

  bool _trigger = false;
  Vec3 _center{0};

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
  bool _pending = true;   // attachment or shape not resolved yet
  bool _changed = false;  // in the world's list of changed colliders
  bool _appliedTrigger = false;
  Kind _kind = Kind::Other;
  ShapeKey _appliedKey;
  Vec3 _appliedCenter{0};
  Vec3 _appliedScale{1};
  std::uint64_t _version = 0;
  bool _hasIgnores = false;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider();
  // Full size along the local axes, before the transform's scale.
  const Vec3& Size() const { return _size; }
  void SetSize(const Vec3& size);
  static void Reflect(Reflection::TypeBuilder<BoxCollider>& t);

 protected:
  friend class Collider;
  ShapeKey Key() const override { return {{_size.x, _size.y, _size.z, 0}}; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;

 private:
  Vec3 _size{1};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider();
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  static void Reflect(Reflection::TypeBuilder<SphereCollider>& t);

 protected:
  friend class Collider;
  ShapeKey Key() const override { return {{_radius, 0, 0, 0}}; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;

 private:
  float _radius = 0.5f;
};

// A capsule along one local axis: 0 = x, 1 = y, 2 = z. The height includes both caps.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider();
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  std::int32_t Axis() const { return _axis; }
  // 0, 1 or 2; any other value leaves the collider out of the world with an error.
  void SetAxis(std::int32_t axis);
  static void Reflect(Reflection::TypeBuilder<CapsuleCollider>& t);

 protected:
  friend class Collider;
  ShapeKey Key() const override { return {{_radius, _height, static_cast<float>(_axis), 0}}; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  std::int32_t _axis = 1;
};

// A triangle mesh. Concave meshes suit static and kinematic colliders; a dynamic body uses
// the convex hull of the vertices (set convex, or it is used with a warning). The mesh is
// read when the shape is built: after editing its triangles in place, set it again.
class MeshCollider final : public Collider {
 public:
  const Ref<Mesh>& SourceMesh() const { return _mesh; }
  void SetSourceMesh(Ref<Mesh> mesh);
  bool Convex() const { return _convex; }
  void SetConvex(bool convex);
  static void Reflect(Reflection::TypeBuilder<MeshCollider>& t);

 protected:
  ShapeKey Key() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forDynamicBody, std::string& error) override;
  float Volume(const Vec3& scale) const override;

 private:
  Ref<Mesh> _mesh;
  bool _convex = false;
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
