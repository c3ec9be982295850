#pragma once
// Renderers as the behaviour layer sees them: which mesh an object shows, with which
// materials, how it takes part in shadows, and whether the main camera sees it. Enabled
// renderers are listed with their application's RenderSystem, which tells the components
// of their object when the renderer comes into or leaves the camera's view; the window
// front end draws what CollectDrawItems (RenderList.h) gathers from them.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine {

class RenderSystem;

// Stored as its number, in this order.
enum class ShadowCastingMode : std::int32_t { Off, On, TwoSided, ShadowsOnly };

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  Ref<Mesh> mesh;

  // This object's own copy of `mesh`, made on first use and from then on what `mesh`
  // names, so a change to it (a bake, a deformation) leaves the shared asset alone. Null
  // when there is no mesh.
  Mesh* OwnMesh();
  // Draws `made` (a mesh made at run time with Mesh::MakeShared) from now on and keeps it
  // alive. A copy of this object made with Instantiate draws the same mesh and keeps it
  // alive too, so copies outlive the original (a combined chunk and its copies).
  void AdoptMesh(std::shared_ptr<Mesh> made);

  static void Reflect(Reflection::TypeBuilder<MeshFilter>& t);

 protected:
  void AfterLoad() override;

 private:
  // The mesh OwnMesh or AdoptMesh made this object's, and a shared mesh a copy took over.
  std::shared_ptr<Mesh> _own;
  std::shared_ptr<Mesh> _kept;
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  // One per sub-mesh; materials past the mesh's one sub-mesh draw it again, over it.
  std::vector<Ref<Material>> sharedMaterials;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

  // The first shared material (the asset), or null.
  Material* sharedMaterial() const;
  // Makes `material` the first shared material (adding the slot when there is none).
  void SetSharedMaterial(Material* material);
  // The renderer's own copy of its first material, made on first use and drawn from then
  // on while that slot keeps the same shared material; the asset stays as it was. Without
  // any material, a fresh default material of the renderer's own.
  Material* material() { return material(0); }
  Material* material(std::size_t slot);
  // Draws `material` in the first slot from now on; a copy made of the previous one is
  // dropped (material() copies the new one when next asked).
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  // The renderer's own copies of every slot (each made on first use).
  std::vector<Material*> materials();
  // What slot `slot` draws with: the own copy when one was made for the slot's current
  // shared material, else the shared material; null when the slot is empty.
  const Material* DrawnMaterial(std::size_t slot) const;
  // Whether material() has made a copy for the slot's current shared material.
  bool HasOwnMaterial(std::size_t slot = 0) const;

  // Whether the main camera saw the renderer at the last visibility pass.
  bool IsVisible() const { return _visible; }
  // The mesh drawn, or null: the object's mesh filter's for a MeshRenderer, the renderer's
  // own for a SkinnedMeshRenderer.
  virtual const Mesh* DrawnMesh() const = 0;
  // The drawn mesh's bounds in world space; a point at the object's position without a mesh.
  // Worked out again only when the mesh or the object's world pose changed (the mesh's
  // Version and vertex count, the transform's Version), so every pass that culls may ask.
  Bounds WorldBounds() const;

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<Renderer>& t);

 protected:
  // Subclasses that override these must call them: they keep the renderer listed.
  void BecameEnabled() override;
  void BecameDisabled() override;

 private:
  friend class RenderSystem;
  struct OwnCopy {
    Ref<Material> source;  // the shared material it was made from; empty for a default one
    std::unique_ptr<Material> copy;
  };
  bool IsOwnCopy(const Material* material) const;

  std::vector<OwnCopy> _own;
  bool _visible = false;
  RenderSystem* _listedIn = nullptr;
  std::size_t _slot = 0;  // where it stands in the system's list
  struct BoundsCache {
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    std::size_t vertexCount = 0;
    std::uint64_t transformVersion = 0;
    bool valid = false;
    Bounds bounds;
  };
  mutable BoundsCache _bounds;
};

// Draws its object's MeshFilter mesh.
class MeshRenderer : public Renderer {
 public:
  const Mesh* DrawnMesh() const override;
  static void Reflect(Reflection::TypeBuilder<MeshRenderer>& t);
};

// Draws its own mesh, deformed by the animation the front end plays on it.
class SkinnedMeshRenderer : public Renderer {
 public:
  Ref<Mesh> sharedMesh;

  const Mesh* DrawnMesh() const override { return sharedMesh.Get(); }
  static void Reflect(Reflection::TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace Vorn::Engine
