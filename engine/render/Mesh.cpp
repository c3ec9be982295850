/*
 * Checks, measures and builds triangle meshes. Per-frame readers go through Current(), which
 * recomputes validity and bounds only when the version stamp or an array size differs from the
 * last time. IsValid and TriangleProblem share their index and sub-mesh rules, one answering yes
 * or no and the other with a message, so a change to one belongs in both. Code that edits arrays
 * in place must finish with MarkChanged, as RecalculateNormals does, or cached results stay old.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace Vorn::Engine {

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::Encapsulate(const Vec3& p) {
  // A box from -1 to 1 on x that takes in x = 3 becomes centre 1, extent 2.
  const Vec3 lo = glm::min(Min(), p);
  const Vec3 hi = glm::max(Max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

std::shared_ptr<Mesh> Mesh::MakeShared(std::string name) {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  // Held weakly: a shared_ptr to itself would keep the mesh alive for ever.
  mesh->_self = mesh;
  return mesh;
}

SubMesh Mesh::SubMeshAt(std::size_t index) const {
  if (subMeshes.empty()) return {0, static_cast<std::int32_t>(triangles.size())};
  return subMeshes[std::min(index, subMeshes.size() - 1)];
}

std::string Mesh::SubMeshProblem() const {
  const auto total = static_cast<std::int64_t>(triangles.size());
  for (std::size_t i = 0; i < subMeshes.size(); ++i) {
    const SubMesh& s = subMeshes[i];
    // Summed in 64 bits so that a large start and count cannot overflow. With 12 indices, a run of
    // 9 from 6 ends at 15 and is reported. Gaps and overlaps between runs are not checked.
    const std::int64_t end = static_cast<std::int64_t>(s.indexStart) + s.indexCount;
    if (s.indexStart < 0 || s.indexCount < 0 || end > total || s.indexStart % 3 != 0 || s.indexCount % 3 != 0) {
      return "has sub-mesh " + std::to_string(i) + " at indices " + std::to_string(s.indexStart) + " to " +
             std::to_string(end) + ", not whole triangles inside its " + std::to_string(total) + " indices";
    }
  }
  return {};
}

// A mesh with no triangles can pass here, though TriangleProblem reports it.
bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  const auto count = static_cast<std::int32_t>(vertices.size());
  return std::all_of(triangles.begin(), triangles.end(), [&](std::int32_t i) { return i >= 0 && i < count; }) &&
         SubMeshProblem().empty();
}

std::string Mesh::TriangleProblem() const {
  if (triangles.size() % 3 != 0) {
    return "has " + std::to_string(triangles.size()) + " triangle indices, not a multiple of three";
  }
  const auto count = static_cast<std::int32_t>(vertices.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || triangles[i] >= count) {
      return "has the triangle index " + std::to_string(triangles[i]) + " at position " + std::to_string(i) +
             ", out of range for its " + std::to_string(count) + " vertices";
    }
  }
  if (std::string problem = SubMeshProblem(); !problem.empty()) return problem;
  if (triangles.empty()) return "has no triangles";
  return {};
}

Bounds Mesh::ComputeBounds() const {
  if (vertices.empty()) return {};
  // Starts at the first vertex, because a default Bounds is a point at the origin and would pull
  // the origin in.
  Bounds b{vertices.front(), Vec3(0)};
  for (const Vec3& v : vertices) b.Encapsulate(v);
  return b;
}

const Mesh::Derived& Mesh::Current() const {
  // Version stamps start at 1 and _derived.version at 0, so the first call always computes.
  if (_derived.version != _version || _derived.vertexCount != vertices.size() ||
      _derived.indexCount != triangles.size() || _derived.subMeshCount != subMeshes.size()) {
    _derived.version = _version;
    _derived.vertexCount = vertices.size();
    _derived.indexCount = triangles.size();
    _derived.subMeshCount = subMeshes.size();
    _derived.valid = IsValid();
    _derived.bounds = ComputeBounds();
  }
  return _derived;
}

std::uint64_t Mesh::NextVersion() {
  // Process-wide, so a mesh made where a freed one lived never passes for it.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Replaces any normals already there. Indices are used unchecked, so each must name a vertex.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3& a = vertices[triangles[t]];
    const Vec3& b = vertices[triangles[t + 1]];
    const Vec3& c = vertices[triangles[t + 2]];
    // The cross product's length is twice the triangle's area and is kept, so larger triangles
    // weigh more in a shared vertex's normal.
    const Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[triangles[t + k]] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // Unused vertices, and ones whose faces cancel out, have no direction; Up avoids dividing by
    // zero.
    n = len > 0 ? n / len : Math::Up;
  }
  MarkChanged();
}

std::unique_ptr<Mesh> Mesh::Box(const Vec3& size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const Vec3 h = size * 0.5f;
  // Faces share these 8 corners, so their normals are blended: on a cube, corner 0 points along
  // (-1, -1, -1).
  mesh->vertices = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                    {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  mesh->triangles = {0, 2, 1, 0, 3, 2,   // -z
                     4, 5, 6, 4, 6, 7,   // +z
                     0, 1, 5, 0, 5, 4,   // -y
                     3, 6, 2, 3, 7, 6,   // +y
                     0, 4, 7, 0, 7, 3,   // -x
                     1, 2, 6, 1, 6, 5};  // +x
  mesh->RecalculateNormals();
  return mesh;
}

std::unique_ptr<Mesh> Mesh::Plane(const Vec2& size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const Vec2 h = size * 0.5f;
  // size.y runs along z: a size of (4, 2) spans x from -2 to 2 and z from -1 to 1.
  mesh->vertices = {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}};
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  mesh->normals.assign(4, Math::Up);
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return mesh;
}

void SubMesh::Reflect(Reflection::TypeBuilder<SubMesh>& t) {
  // Only the lower limits are set here; SubMeshProblem tests for whole triangles and the upper
  // end.
  t.Field("indexStart", &SubMesh::indexStart).AtLeast(0);
  t.Field("indexCount", &SubMesh::indexCount).AtLeast(0);
}

void Mesh::Reflect(Reflection::TypeBuilder<Mesh>& t) {
  t.Base<Object>();
  t.Field("vertices", &Mesh::vertices);
  t.Field("normals", &Mesh::normals);
  t.Field("uv", &Mesh::uv);
  t.Field("triangles", &Mesh::triangles).AtLeast(0);
  t.Field("subMeshes", &Mesh::subMeshes);
  t.InternalFrom(&Mesh::_version);
}

}  // namespace Vorn::Engine
