#include "engine/render/RenderList.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {

ViewVolume::ViewVolume(const Camera& camera) : ViewVolume(camera.ProjectionMatrix() * camera.ViewMatrix()) {}

ViewVolume::ViewVolume(const Mat4& m) {
  // Each plane is a row combination of the matrix: a point is inside when every plane's
  // dot product with it is at least zero (clip space -w..w on each axis).
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  _planes[0] = row3 + row0;
  _planes[1] = row3 - row0;
  _planes[2] = row3 + row1;
  _planes[3] = row3 - row1;
  _planes[4] = row3 + row2;
  _planes[5] = row3 - row2;
}

bool ViewVolume::Intersects(const Bounds& box) const {
  for (const Vec4& p : _planes) {
    const Vec3 n(p);
    // The corner of the box furthest along the plane's normal.
    const float reach = std::abs(n.x) * box.extents.x + std::abs(n.y) * box.extents.y + std::abs(n.z) * box.extents.z;
    const float distance = glm::dot(n, box.center) + p.w;
    // Not a number (a broken transform or camera) fails this too: nothing is seen.
    if (!(distance + reach >= 0)) return false;
  }
  return true;
}

void CollectDrawItems(const Application& app, const Camera& camera, std::vector<DrawItem>& out) {
  CollectDrawItems(app, ViewVolume(camera), out);
}

void CollectDrawItems(const Application& app, const ViewVolume& volume, std::vector<DrawItem>& out, DrawFilter filter) {
  const RenderSystem* system = RenderSystem::Find(app);
  if (!system) return;
  for (const Renderer* r : system->Renderers()) {
    if (!r || !r->IsActiveAndEnabled()) continue;
    if (filter == DrawFilter::ShadowCasters && r->shadowCastingMode == ShadowCastingMode::Off) continue;
    const Mesh* mesh = r->DrawnMesh();
    if (!IsDrawable(mesh)) continue;
    const Bounds bounds = r->WorldBounds();
    if (!volume.Intersects(bounds)) continue;
    DrawItem item;
    item.mesh = mesh;
    item.world = r->GetTransform().LocalToWorldMatrix();
    item.shadows = r->shadowCastingMode;
    item.receiveShadows = r->receiveShadows;
    item.bounds = bounds;
    const std::size_t slots = r->sharedMaterials.empty() ? 1 : r->sharedMaterials.size();
    for (std::size_t i = 0; i < slots; ++i) {
      item.material = r->DrawnMaterial(i);
      const SubMesh sub = mesh->SubMeshAt(i);
      item.indexStart = sub.indexStart;
      item.indexCount = sub.indexCount;
      if (item.indexCount > 0) out.push_back(item);
    }
  }
}

}  // namespace Vorn::Engine
