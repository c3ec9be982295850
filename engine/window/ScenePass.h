#pragma once
// Draws what a camera sees of the loaded scenes: the renderers' meshes with their
// materials ("Lit" under one directional light with a shadow map from the casters onto the
// receivers, "Unlit", "Transparent" blended after the rest), then particles and trails as
// billboards facing the camera. Meshes go to the GPU once and stay while they are drawn.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/runtime/Math.h"
#include "engine/window/GlProgram.h"
#include "engine/window/TextureCache.h"

namespace Vorn::Engine {
class Application;
class Camera;
class Mesh;
struct DrawItem;
class ParticleSystem;
class TrailRenderer;
}  // namespace Vorn::Engine

namespace Vorn::Engine::Window {

class ScenePass {
 public:
  // The light shines along this direction (down and a little to the side) for a camera
  // looking down on the scene.
  static constexpr Vec3 LightDirection{0.35f, -1.0f, 0.3f};
  // The direction the light shines along for what `camera` sees. The engine has no light
  // object yet, so the one light follows the view: over a level camera it leans into the
  // view, so a board standing up in front of the camera gets its shadows just behind and
  // below its pieces instead of streaked down across it; from 35 degrees down and steeper
  // it is LightDirection.
  static Vec3 LightDirectionFor(const Camera& camera);
  static constexpr int ShadowMapSize = 2048;
  // Shadows are drawn on what lies nearer the camera than this; beyond, the map's texels
  // would spread too thin to show one.
  static constexpr float ShadowDistance = 120.0f;
  // How far toward the light, past the receivers in view, a caster may stand and still
  // shadow them.
  static constexpr float CasterReach = 200.0f;

  explicit ScenePass(std::string& problem);
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  bool Ok() const { return _lit.Id() && _depth.Id() && _billboard.Id(); }

  void Draw(const Application& app, const Camera& camera, const std::vector<const ParticleSystem*>& particles,
            const std::vector<const TrailRenderer*>& trails, int& drawCalls);
  // Meshes on the GPU now.
  std::size_t CachedMeshes() const { return _meshes.size(); }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indices = 0;
    // What the upload was made from, to notice a mesh changed in place (or a new mesh at
    // a freed one's address).
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    std::uint64_t version = 0;  // the mesh's Version() when it was uploaded
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    std::uint64_t lastUsed = 0;
  };
  const GpuMesh& Upload(const Mesh& mesh);
  struct ShadowFit {
    Mat4 lightMatrix{1.0f};
  };
  // The light's view for the shadow map, and the casters that shadow what `items` shows:
  // culled against the light's volume over the receivers in view, so a caster just outside
  // the view still throws its shadow into it.
  ShadowFit FitShadows(const Application& app, const Camera& camera, const Vec3& towardsScene,
                       const std::vector<DrawItem>& items, std::vector<DrawItem>& casters);
  void Release(GpuMesh& gpu);
  void DrawBillboards(const Camera& camera, const Mat4& viewProjection,
                      const std::vector<const ParticleSystem*>& particles,
                      const std::vector<const TrailRenderer*>& trails, int& drawCalls);

  GlProgram _lit;
  GlProgram _depth;
  GlProgram _billboard;
  GLuint _shadowFbo = 0;
  GLuint _shadowMap = 0;
  GLuint _billboardVao = 0;
  GLuint _billboardVbo = 0;
  std::unordered_map<const Mesh*, GpuMesh> _meshes;
  TextureCache _textures;
  std::uint64_t _frame = 0;
};

}  // namespace Vorn::Engine::Window
