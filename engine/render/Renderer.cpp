/*
 * Settles what a renderer draws and where: its mesh, the material of each slot, and the world box
 * that culling tests. Enabling puts a renderer in its application's RenderSystem list and
 * disabling or destroying takes it out; the visibility pass and CollectDrawItems both walk that
 * list. Asking for an own mesh or material makes a copy on first use and leaves the shared one as
 * it was, and a material copy draws while its recorded source is still what the slot shares.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {

// --- mesh filter ---------------------------------------------------------------------------

Mesh* MeshFilter::OwnMesh() {
  Mesh* shared = mesh.Get();
  if (!shared) return nullptr;
  // `mesh` already names the own copy or an adopted mesh, so that is handed out as it is. If
  // `mesh` has been pointed elsewhere since, a new copy replaces the old one below.
  if (shared == _own.get()) return _own.get();
  auto copy = Mesh::MakeShared(shared->Name());
  copy->vertices = shared->vertices;
  copy->normals = shared->normals;
  copy->uv = shared->uv;
  copy->triangles = shared->triangles;
  copy->subMeshes = shared->subMeshes;
  _own = std::move(copy);
  mesh.Reset(_own.get());
  return _own.get();
}

void MeshFilter::AdoptMesh(std::shared_ptr<Mesh> made) {
  _own = std::move(made);
  // Whatever mesh a loaded copy was holding is no longer the one drawn, so it is let go.
  _kept.reset();
  mesh.Reset(_own.get());
}

void MeshFilter::AfterLoad() {
  // A copy names the original's run-time mesh by its instance; holding it keeps the copy
  // drawing after the original is gone. Asset meshes have no shared handle.
  Mesh* drawn = mesh.Get();
  _kept = drawn && drawn != _own.get() ? drawn->SharedHandle() : nullptr;
}

void MeshFilter::Reflect(Reflection::TypeBuilder<MeshFilter>& t) {
  t.Base<Component>();
  t.Field("mesh", &MeshFilter::mesh);
  t.InternalFrom(&MeshFilter::_own);
}

// --- renderer --------------------------------------------------------------------------------

Renderer::Renderer() = default;

Renderer::~Renderer() {
  // Normally gone at disable; a renderer freed with its scene without that still leaves.
  if (_listedIn) _listedIn->Remove(*this);
}

void Renderer::BecameEnabled() {
  // Listing twice would take two places while _slot remembers one, and Remove would leave the
  // other pointing at a renderer that may be gone.
  if (_listedIn) return;
  if (Application* app = App()) RenderSystem::Of(*app).Add(*this);
}

void Renderer::BecameDisabled() {
  if (_listedIn) _listedIn->Remove(*this);
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (sharedMaterials.empty()) {
    sharedMaterials.emplace_back(material);
  } else {
    sharedMaterials.front().Reset(material);
  }
}

bool Renderer::IsOwnCopy(const Material* material) const {
  return material && std::any_of(_own.begin(), _own.end(), [&](const OwnCopy& o) { return o.copy.get() == material; });
}

bool Renderer::HasOwnMaterial(std::size_t slot) const {
  if (slot >= sharedMaterials.size() || slot >= _own.size() || !_own[slot].copy) return false;
  const Material* shared = sharedMaterials[slot].Get();
  return shared && (_own[slot].source == shared || _own[slot].copy.get() == shared);
}

const Material* Renderer::DrawnMaterial(std::size_t slot) const {
  if (slot >= sharedMaterials.size()) return nullptr;
  const Material* shared = sharedMaterials[slot].Get();
  // With a copy of A made, setting B draws B, and setting A again brings the copy back, unless
  // material() was asked for B in between and replaced it.
  if (shared && slot < _own.size() && _own[slot].copy && _own[slot].source == shared) return _own[slot].copy.get();
  return shared;
}

Material* Renderer::material(std::size_t slot) {
  // Asking past the end adds empty slots: slot 2 on an empty list gives three, with 0 and 1 left
  // null. _own is grown before a reference into it is taken below.
  if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
  if (_own.size() < sharedMaterials.size()) _own.resize(sharedMaterials.size());
  Material* shared = sharedMaterials[slot].Get();
  // A copy handed back as a shared material is already the renderer's own.
  if (IsOwnCopy(shared)) return shared;
  OwnCopy& own = _own[slot];
  if (own.copy && shared && own.source == shared) return own.copy.get();
  const std::string owner = OwnerOrNull() ? Owner().Name() : std::string("renderer");
  if (shared) {
    // Assigning frees the slot's previous copy, so a pointer an earlier call returned for another
    // material is no longer valid.
    own.copy = shared->Clone(shared->Name() + " (copy for " + owner + ")");
    own.source.Reset(shared);
  } else {
    // Nothing to copy: the renderer gets a plain material of its own, which is also what
    // the slot shares from now on.
    own.copy = std::make_unique<Material>("Default (for " + owner + ")");
    own.source.Reset();
    sharedMaterials[slot].Reset(own.copy.get());
  }
  return own.copy.get();
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(material(i));
  return out;
}

Bounds Renderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  const Transform* transform = OwnerOrNull() ? &GetTransform() : nullptr;
  if (!mesh || mesh->vertices.empty()) return {transform ? transform->Position() : Vec3(0), Vec3(0)};
  if (!transform) return mesh->LocalBounds();
  const std::uint64_t transformVersion = transform->Version();
  // The vertex count is compared beside the version, so vertices added or removed without marking
  // the mesh changed are noticed too.
  if (_bounds.valid && _bounds.mesh == mesh && _bounds.meshVersion == mesh->Version() &&
      _bounds.vertexCount == mesh->vertices.size() && _bounds.transformVersion == transformVersion) {
    return _bounds.bounds;
  }
  const Bounds& local = mesh->LocalBounds();
  const Mat4 m = transform->LocalToWorldMatrix();
  Bounds world;
  world.center = Vec3(m * Vec4(local.center, 1.0f));
  // Each world axis reaches as far as the box's corners do along it.
  for (int axis = 0; axis < 3; ++axis) {
    // Absolute values make the box enclose the turned one: a quarter turn about z with local
    // extents (2, 1, 1) gives 0 * 2 + 1 * 1 = 1 along x and 2 along y.
    world.extents[axis] = std::abs(m[0][axis]) * local.extents.x + std::abs(m[1][axis]) * local.extents.y +
                          std::abs(m[2][axis]) * local.extents.z;
  }
  _bounds = {mesh, mesh->Version(), mesh->vertices.size(), transformVersion, true, world};
  return world;
}

void Renderer::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  // A stored number can lie outside the enum: 7, for instance, is reported and replaced with On.
  const auto mode = static_cast<std::int32_t>(shadowCastingMode);
  if (mode < 0 || mode > static_cast<std::int32_t>(ShadowCastingMode::ShadowsOnly)) {
    problems.push_back({"shadowCastingMode", "unknown shadow casting mode " + std::to_string(mode) +
                                                 "; expected 0 (off), 1 (on), 2 (two-sided) or 3 (shadows only); "
                                                 "1 is used"});
    shadowCastingMode = ShadowCastingMode::On;
  }
}

void Renderer::Reflect(Reflection::TypeBuilder<Renderer>& t) {
  t.Base<Component>().Abstract().With(Reflection::SettingsCheck::Of<&Renderer::CheckSettings>());
  t.Field("sharedMaterials", &Renderer::sharedMaterials);
  t.Field("shadowCastingMode", &Renderer::shadowCastingMode);
  t.Field("receiveShadows", &Renderer::receiveShadows);
  t.InternalFrom(&Renderer::_own);
}

const Mesh* MeshRenderer::DrawnMesh() const {
  // Looked up on every call, so a filter added, removed or given another mesh shows at once;
  // without a filter nothing is drawn.
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.Get() : nullptr;
}

void MeshRenderer::Reflect(Reflection::TypeBuilder<MeshRenderer>& t) {
  // No field for the mesh here: it belongs to the MeshFilter on the same object.
  t.Base<Renderer>();
}

void SkinnedMeshRenderer::Reflect(Reflection::TypeBuilder<SkinnedMeshRenderer>& t) {
  t.Base<Renderer>();
  t.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
}

}  // namespace Vorn::Engine
