/*
 * Merges the drawable meshes under an object into one mesh, then takes the merged sources out of
 * the scene. Combine gathers pieces with their transforms into the combiner's space, CombineMeshes
 * groups them by material and writes the geometry, and Combine then removes the sources and
 * installs the result. Pieces hold plain pointers to the source meshes, so no source may go before
 * its geometry is copied. The returned materials run parallel to the sub-meshes and become the
 * renderer's slots.
 */
#include "engine/render/MeshCombiner.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {

namespace {

// Normals of a mesh that has none, smooth from the faces around each vertex, as the front
// end would draw it.
std::vector<Vec3> NormalsOf(const Mesh& mesh) {
  if (mesh.normals.size() == mesh.vertices.size()) return mesh.normals;
  std::vector<Vec3> normals(mesh.vertices.size(), Vec3(0));
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const auto a = static_cast<std::size_t>(mesh.triangles[t]);
    const auto b = static_cast<std::size_t>(mesh.triangles[t + 1]);
    const auto c = static_cast<std::size_t>(mesh.triangles[t + 2]);
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // faces pull the shared normals harder.
    const Vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // A vertex in no triangle, or one whose faces cancel out, sums to zero and cannot be normalised,
  // so it points up.
  for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Math::Up;
  return normals;
}

}  // namespace

std::vector<Material*> CombineMeshes(const std::vector<CombinePiece>& pieces, Mesh& into) {
  std::vector<Material*> materials;
  // groups[i] holds the pieces drawn with materials[i]: pieces with materials A, B, A give
  // materials {A, B} and groups of pieces {0, 2} and {1}.
  std::vector<std::vector<const CombinePiece*>> groups;
  for (const CombinePiece& piece : pieces) {
    if (!IsDrawable(piece.mesh)) continue;
    auto it = std::find(materials.begin(), materials.end(), piece.material);
    if (it == materials.end()) {
      materials.push_back(piece.material);
      groups.emplace_back();
      it = materials.end() - 1;
    }
    groups[static_cast<std::size_t>(it - materials.begin())].push_back(&piece);
  }

  // The geometry is built aside and moved in at the end, so a piece may read from `into` itself.
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::int32_t> triangles;
  std::vector<SubMesh> subMeshes;
  std::vector<std::int32_t> remap;
  for (const auto& group : groups) {
    const auto start = static_cast<std::int32_t>(triangles.size());
    for (const CombinePiece* piece : group) {
      const Mesh& mesh = *piece->mesh;
      const SubMesh sub = mesh.SubMeshAt(piece->subMesh);
      const std::vector<Vec3> sourceNormals = NormalsOf(mesh);
      const bool hasUv = mesh.uv.size() == mesh.vertices.size();
      const glm::mat3 linear(piece->transform);
      // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
      // with a scale of (2, 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0) before it is
      // brought back to unit length.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
      // A mirror turns the winding inside out; swapping two corners turns it back.
      const bool mirrored = glm::determinant(linear) < 0;
      // Gives each source vertex its place in the output, -1 until a triangle uses it. It starts
      // over for every piece, since the same mesh under another transform needs vertices of its
      // own.
      remap.assign(mesh.vertices.size(), -1);
      auto vertex = [&](std::int32_t index) {
        auto& to = remap[static_cast<std::size_t>(index)];
        if (to >= 0) return to;
        const auto i = static_cast<std::size_t>(index);
        to = static_cast<std::int32_t>(vertices.size());
        vertices.emplace_back(piece->transform * Vec4(mesh.vertices[i], 1.0f));
        Vec3 n = normalMatrix * sourceNormals[i];
        const float length = glm::length(n);
        // A flattened transform (a scale of 0 on an axis) has no inverse to carry normals.
        n = std::isfinite(length) && length > 0 ? n / length : Math::Up;
        normals.push_back(n);
        uv.push_back(hasUv ? mesh.uv[i] : Vec2(0));
        return to;
      };
      const auto end = static_cast<std::size_t>(sub.indexStart) + static_cast<std::size_t>(sub.indexCount);
      // Indices that do not fill a triangle are left out: a run from 6 with 7 indices ends at 13,
      // giving triangles at 6 and 9 and dropping position 12.
      for (auto t = static_cast<std::size_t>(sub.indexStart); t + 3 <= end; t += 3) {
        const std::int32_t a = vertex(mesh.triangles[t]);
        std::int32_t b = vertex(mesh.triangles[t + 1]);
        std::int32_t c = vertex(mesh.triangles[t + 2]);
        if (mirrored) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
      }
    }
    subMeshes.push_back({start, static_cast<std::int32_t>(triangles.size()) - start});
  }
  into.vertices = std::move(vertices);
  into.normals = std::move(normals);
  into.uv = std::move(uv);
  into.triangles = std::move(triangles);
  into.subMeshes = std::move(subMeshes);
  into.MarkChanged();
  return materials;
}

}  // namespace Vorn::Engine

using namespace Vorn::Engine;

namespace {

bool KeepsItsOwnMesh(const SceneObject& object) {
  for (const Component* c : object.Components()) {
    if (dynamic_cast<const KeepsOwnMesh*>(c)) return true;
  }
  return false;
}

// Only what drawing the mesh needs: the object can go once its mesh is merged.
bool HoldsOnlyItsMesh(const SceneObject& object) {
  for (const Component* c : object.Components()) {
    if (!dynamic_cast<const Transform*>(c) && !dynamic_cast<const MeshFilter*>(c) &&
        !dynamic_cast<const MeshRenderer*>(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void MeshCombiner::Combine() {
  SceneObject& self = Owner();
  Application* app = App();
  if (!app) {
    Log::Error(Describe() + " is not in a running scene; nothing is combined");
    return;
  }
  auto* ownFilter = GetComponent<MeshFilter>();
  auto* ownRenderer = GetComponent<MeshRenderer>();
  if (!ownFilter || !ownRenderer) {
    Log::Error(Describe() + " needs a mesh filter and a mesh renderer on its own object; nothing is combined");
    return;
  }
  Material* ownMaterial = ownRenderer->sharedMaterial();

  struct Source {
    Ref<SceneObject> object;
    Ref<MeshFilter> filter;
    Ref<MeshRenderer> renderer;
  };
  std::vector<Source> sources;
  std::vector<CombinePiece> pieces;
  // A second Combine keeps what the first merged and adds what has come since.
  if (_result && ownFilter->mesh.Get() == _result.Get() && IsDrawable(_result.Get())) {
    for (std::size_t i = 0; i < _result->SubMeshCount(); ++i) {
      // The earlier result is already in the combiner's space, hence the identity transform. Its
      // pieces are not sources, so they are not counted and nothing is removed for them.
      pieces.push_back({_result.Get(), i, Mat4(1.0f),
                        i < ownRenderer->sharedMaterials.size() ? ownRenderer->sharedMaterials[i].Get() : nullptr});
    }
  }
  // With the combiner at x = 10 and a source at x = 12, neither turned nor scaled, the source's
  // origin lands at x = 2.
  const Mat4 toCombined = self.GetTransform().WorldToLocalMatrix();
  for (SceneObject* object : self.Hierarchy()) {
    if (object == &self || !object->ActiveInHierarchy() || KeepsItsOwnMesh(*object)) continue;
    auto* filter = object->GetComponent<MeshFilter>();
    auto* renderer = object->GetComponent<MeshRenderer>();
    if (!filter || !renderer || !renderer->IsEnabled() || !IsDrawable(filter->mesh.Get())) continue;
    // A piece carries one material, and a shadows-only mesh would become visible once merged.
    if (renderer->sharedMaterials.size() > 1 || renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    Material* material = renderer->sharedMaterial();
    // Without a material of its own a piece takes the combiner's look.
    if (!material) material = ownMaterial;
    // Sub-mesh 0 is what a renderer with at most one slot draws, so further sub-meshes of the
    // source were not on show before merging either.
    pieces.push_back({filter->mesh.Get(), 0, toCombined * object->GetTransform().LocalToWorldMatrix(), material});
    sources.push_back({object, filter, renderer});
  }
  // The combiner's own material draws the first sub-mesh.
  std::stable_partition(pieces.begin(), pieces.end(), [&](const CombinePiece& p) { return p.material == ownMaterial; });

  auto combined = Mesh::MakeShared(self.Name() + " (combined)");
  const std::vector<Material*> materials = CombineMeshes(pieces, *combined);
  _combined = sources.size();

  for (const Source& source : sources) {
    SceneObject* object = source.object.Get();
    if (!object) continue;
    if (!HoldsOnlyItsMesh(*object)) {
      // Its collider or script still has work to do; only the drawing moved.
      if (MeshRenderer* r = source.renderer.Get()) app->DestroyImmediate(*r);
      if (MeshFilter* f = source.filter.Get()) app->DestroyImmediate(*f);
      continue;
    }
    // Read here, not while gathering, because removing an earlier source may have moved this
    // object up.
    SceneObject* parent = object->Parent();
    // Children that stay separate (food, two-material objects) keep their places.
    while (object->ChildCount() > 0) object->Child(0).SetParent(parent, true);
    app->DestroyImmediate(*object);
    // A group object left holding nothing goes too.
    while (parent && parent != &self && parent->ChildCount() == 0 && parent->ComponentCount() == 1) {
      SceneObject* up = parent->Parent();
      app->DestroyImmediate(*parent);
      parent = up;
    }
  }

  // The filter now owns the new mesh and lets go of its earlier one, so the old result has to be
  // read before this.
  ownFilter->AdoptMesh(combined);
  _result.Reset(combined.get());
  // Slot i draws sub-mesh i, so the returned order must be kept.
  ownRenderer->sharedMaterials.assign(materials.begin(), materials.end());
  self.SetActive(true);
}

void MeshCombiner::Reflect(Reflection::TypeBuilder<MeshCombiner>& t) {
  t.Base<Component>();
  t.Method<&MeshCombiner::Combine>("Combine");
  t.InternalFrom(&MeshCombiner::_combined);
}
