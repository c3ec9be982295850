#pragma once
// Triangle geometry as a data asset: shared by renderers, mesh colliders and the
// navigation mesh builder. Indices are in groups of three, counter-clockwise seen from
// the outside. Sub-meshes split the indices into runs that a renderer draws with one
// material each (a tree's trunk and crown, a combined chunk's materials).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  bool Contains(const Vec3& p) const;
  void Encapsulate(const Vec3& p);
};

// A run of a mesh's triangle indices drawn with one material: `indexCount` indices from
// `indexStart`, both multiples of three.
struct SubMesh {
  std::int32_t indexStart = 0;
  std::int32_t indexCount = 0;
  bool operator==(const SubMesh&) const = default;
  static void Reflect(Reflection::TypeBuilder<SubMesh>& t);
};

class Mesh : public Object {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : Object(std::move(name)) {}

  // A mesh made at run time that several objects may draw (a combined chunk and its
  // copies): whoever holds a SharedHandle keeps it alive.
  static std::shared_ptr<Mesh> MakeShared(std::string name);
  // The shared ownership of a mesh made by MakeShared; null for any other mesh (an asset,
  // a mesh owned by one object).
  std::shared_ptr<Mesh> SharedHandle() const { return _self.lock(); }

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::int32_t> triangles;
  // Empty: one sub-mesh of all the triangles.
  std::vector<SubMesh> subMeshes;

  std::size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
  // Sub-mesh `index`; past the last, the last (a renderer's extra materials draw it again).
  SubMesh SubMeshAt(std::size_t index) const;

  // A stamp that is new for every mesh and after every MarkChanged: what keeps a copy of
  // the geometry (the window's GPU buffers) compares it to know the copy is current. Code
  // that edits the arrays in place calls MarkChanged when it is done.
  std::uint64_t Version() const { return _version; }
  void MarkChanged() { _version = NextVersion(); }

  std::size_t TriangleCount() const { return triangles.size() / 3; }
  // Whether every index names a vertex, the index count is a multiple of three and every
  // sub-mesh is a run of whole triangles inside the indices.
  bool IsValid() const;
  // IsValid and ComputeBounds as of the current Version, worked out once per change: what
  // the per-frame passes (culling, drawing) read. A new array assigned without
  // MarkChanged is noticed by its size; an edit in place only through MarkChanged.
  bool IsValidNow() const { return Current().valid; }
  const Bounds& LocalBounds() const { return Current().bounds; }
  // Why the mesh holds no usable triangles, as words that follow "mesh 'name'": "has no
  // triangles", or the first index that names no vertex, or an index count that is not a
  // multiple of three, or a sub-mesh outside the indices. Empty when it is valid and has a
  // triangle.
  std::string TriangleProblem() const;
  Bounds ComputeBounds() const;
  // Flat normals where none are given.
  void RecalculateNormals();

  // An axis-aligned box of the given size around the origin, 12 outward-wound triangles.
  static std::unique_ptr<Mesh> Box(const Vec3& size, std::string name = "Box");
  // A flat quad on the xz plane facing +y.
  static std::unique_ptr<Mesh> Plane(const Vec2& size, std::string name = "Plane");

  static void Reflect(Reflection::TypeBuilder<Mesh>& t);

 private:
  struct Derived {
    std::uint64_t version = 0;
    std::size_t vertexCount = 0, indexCount = 0, subMeshCount = 0;
    bool valid = false;
    Bounds bounds;
  };
  const Derived& Current() const;
  std::string SubMeshProblem() const;

  static std::uint64_t NextVersion();
  std::uint64_t _version = NextVersion();
  mutable Derived _derived;
  std::weak_ptr<Mesh> _self;
};

}  // namespace Vorn::Engine
