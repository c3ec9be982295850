#pragma once
// Triangle geometry as a data asset: shared by renderers, mesh colliders and the
// navigation mesh builder. Indices are in groups of three, counter-clockwise seen from
// the outside.

#include <cstdint>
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

class Mesh : public Object {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : Object(std::move(name)) {}

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::int32_t> triangles;

  // A stamp that is new for every mesh and after every MarkChanged: what keeps a copy of
  // the geometry (the window's GPU buffers) compares it to know the copy is current. Code
  // that edits the arrays in place calls MarkChanged when it is done.
  std::uint64_t Version() const { return _version; }
  void MarkChanged() { _version = NextVersion(); }

  std::size_t TriangleCount() const { return triangles.size() / 3; }
  // Whether every index names a vertex and the index count is a multiple of three.
  bool IsValid() const;
  // IsValid and ComputeBounds as of the current Version, worked out once per change: what
  // the per-frame passes (culling, drawing) read. A new array assigned without
  // MarkChanged is noticed by its size; an edit in place only through MarkChanged.
  bool IsValidNow() const { return Current().valid; }
  const Bounds& LocalBounds() const { return Current().bounds; }
  // Why the mesh holds no usable triangles, as words that follow "mesh 'name'": "has no
  // triangles", or the first index that names no vertex, or an index count that is not a
  // multiple of three. Empty when it is valid and has a triangle.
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
    std::size_t vertexCount = 0, indexCount = 0;
    bool valid = false;
    Bounds bounds;
  };
  const Derived& Current() const;

  static std::uint64_t NextVersion();
  std::uint64_t _version = NextVersion();
  mutable Derived _derived;
};

}  // namespace Vorn::Engine
