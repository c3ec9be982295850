#pragma once
// What the window front end draws in a frame: one item per enabled renderer of an active
// object and per material slot, culled against a camera's view volume with the same test
// that decides the became-visible and became-invisible callbacks.

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

class Application;
class Camera;
class Material;

// The space a camera sees, as six planes; a box is inside unless it lies wholly behind one
// of them, so a box near a corner may count as seen (never the reverse).
class ViewVolume {
 public:
  explicit ViewVolume(const Camera& camera);
  explicit ViewVolume(const Mat4& viewProjection);

  bool Intersects(const Bounds& box) const;

 private:
  Vec4 _planes[6];
};

// Whether a mesh has triangles the front end can draw: every index names a vertex.
inline bool IsDrawable(const Mesh* mesh) {
  return mesh && !mesh->triangles.empty() && mesh->IsValidNow();
}

struct DrawItem {
  const Mesh* mesh = nullptr;
  Mat4 world{1.0f};
  // Null when the slot is empty: the front end draws its default look.
  const Material* material = nullptr;
  ShadowCastingMode shadows = ShadowCastingMode::On;
  bool receiveShadows = true;
  // The run of the mesh's indices this slot draws: its sub-mesh (the last one for slots
  // past the mesh's sub-meshes).
  std::int32_t indexStart = 0;
  std::int32_t indexCount = 0;
  // The renderer's world bounds.
  Bounds bounds;
};

// Appends to `out` (which it does not clear) the items of every enabled renderer of an
// active object in a loaded scene of `app` whose world bounds meet `camera`'s view volume,
// in the order the renderers were enabled. A renderer whose mesh is missing or holds no
// usable triangles adds nothing.
void CollectDrawItems(const Application& app, const Camera& camera, std::vector<DrawItem>& out);

enum class DrawFilter { All, ShadowCasters };
// The same against any volume: a light's, for the renderers that cast shadows into the
// view from outside it.
void CollectDrawItems(const Application& app, const ViewVolume& volume, std::vector<DrawItem>& out,
                      DrawFilter filter = DrawFilter::All);

}  // namespace Vorn::Engine
