#pragma once
// Mesh combining: the geometry of many meshes merged into one mesh, one sub-mesh per
// material, so that what drew as hundreds of objects draws as one per material.
// CombineMeshes is the service; MeshCombiner is the engine component a chunk template
// carries to merge its static meshes once per level, in the master copy before the other
// copies are made from it.

#include <cstddef>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

// A component that also derives from this keeps its object's mesh out of combining:
// objects that come and go on their own (food that is eaten and grows back) must keep a
// renderer of their own.
class KeepsOwnMesh {
 public:
  virtual ~KeepsOwnMesh() = default;
};

// One mesh to merge: the run of indices of its sub-mesh `subMesh`, carried through
// `transform` (from the mesh's space into the combined mesh's) and drawn with `material`.
struct CombinePiece {
  const Mesh* mesh = nullptr;
  std::size_t subMesh = 0;
  Mat4 transform{1.0f};
  Material* material = nullptr;
};

// Replaces the geometry of `into` with the pieces': positions through each transform,
// normals through its inverse transpose (renormalised), texture coordinates as they are
// (zero where a mesh has none), only the vertices the sub-mesh uses. A transform that
// mirrors turns its triangles round, so they stay wound outward. One sub-mesh per distinct
// material, in the order the materials first appear (pieces without a material share one
// sub-mesh of their own). Returns the materials, one per sub-mesh. Pieces without a
// usable mesh are skipped. Marks `into` changed.
std::vector<Material*> CombineMeshes(const std::vector<CombinePiece>& pieces, Mesh& into);

}  // namespace Vorn::Engine

// Merges the static meshes under its object into its object's own mesh filter, once: the
// engine component of a chunk template. Combine() gathers, on its object's active
// descendants, each object's mesh filter with its mesh renderer and merges it unless the
// object keeps its own mesh (a component deriving from KeepsOwnMesh), it is the combiner's
// own object, its renderer draws more than one material, casts shadows only, or is
// disabled. The merged geometry lands in the combiner's space, one sub-mesh per material;
// the combiner's renderer draws them (sources without a material, or with the combiner's
// own first material, share the first sub-mesh). A source object that held only its mesh
// is removed (its children move up to its parent, keeping their places; a parent left
// empty goes too); one with more (a collider, a script) keeps everything but its mesh
// filter and renderer.
class MeshCombiner final : public Vorn::Engine::Component {
 public:
  void Combine();
  // Source meshes merged by the last Combine.
  std::size_t CombinedCount() const { return _combined; }

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<MeshCombiner>& t);

 private:
  std::size_t _combined = 0;
  Vorn::Engine::Ref<Vorn::Engine::Mesh> _result;
};
