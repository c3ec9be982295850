/*
 * Renders one camera view with OpenGL in a fixed sequence: gather the visible items, fit a light
 * matrix, fill the shadow map, draw opaque meshes, blend transparent ones, then draw particles and
 * trails. Draw drives the rest; FitShadows hands it a matrix and a caster list, and an empty list
 * means the frame goes unshadowed. The passes share a mesh cache keyed by mesh address, which
 * Upload fills and Draw prunes using a frame counter. Later passes rely on the state earlier ones
 * restore, above all depth writes and the bound framebuffer. Construction, drawing and destruction
 * all need the GL context to be current.
 */
#include "engine/window/ScenePass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine::Window {

namespace {

// The light-space position is passed on undivided, and the fragment shader does the divide by w.
// uTexTransform carries the texture scale in xy and the offset in zw.
const char* const LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLight;
uniform vec4 uTexTransform;
out vec3 vNormal;
out vec4 vLightPos;
out vec2 vUv;
void main() {
  vec4 world = uWorld * vec4(aPos, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vLightPos = uLight * world;
  vUv = aUv * uTexTransform.xy + uTexTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

// Brightness runs from 0.55 for a surface in shadow or turned away to 1.05 for one squarely facing
// the light, so shadows never go black. Points outside the map's square or past its far depth
// count as lit. The bias grows as the surface tilts: facing 1 gives the floor of 0.0015, facing 0
// gives 0.004. The facing term is a true cosine only if uToLight has unit length.
const char* const LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vLightPos;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform int uLit;
uniform int uReceive;
uniform int uTextured;
uniform sampler2DShadow uShadow;
uniform sampler2D uBase;
out vec4 fragColor;
void main() {
  vec4 base = uTextured == 1 ? texture(uBase, vUv) : vec4(1.0);
  vec3 c = uColor.rgb * base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    float facing = dot(n, uToLight);
    float light = 1.0;
    if (uReceive == 1) {
      vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
      if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
        float bias = max(0.004 * (1.0 - facing), 0.0015);
        light = texture(uShadow, vec3(p.xy, p.z - bias));
      }
    }
    c *= 0.55 + 0.5 * max(facing, 0.0) * light;
  }
  fragColor = vec4(c + uEmission, uColor.a * base.a);
}
)";

// Light and world matrices arrive already multiplied, so a vertex costs one transform here.
const char* const DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightWorld;
void main() { gl_Position = uLightWorld * vec4(aPos, 1.0); }
)";

// The body is empty because the depth value is written without any shader output, and the shadow
// framebuffer has no colour attachment.
const char* const DepthFragment = R"(#version 330 core
void main() {}
)";

// Positions arrive in world space, already turned to face the camera by DrawBillboards, so there
// is no world matrix.
const char* const BillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// Particles are round (corners at distance one); trail strips pass corner zero.
const char* const BillboardFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.8, 1.0, r)));
}
)";

// The world size of a particle's billboard.
constexpr float ParticleSize = 0.3f;

// The field order and sizes must match the attribute pointers set in the constructor: position at
// byte 0, colour at 12, corner at 28, 36 bytes in all.
struct BillboardVertexData {
  float x, y, z;
  float r, g, b, a;
  float cx, cy;
};

// Linear blend in which t = 0 gives a and t = 1 gives b. It does not clamp, so the caller keeps t
// within 0 to 1.
Color Mix(const Color& a, const Color& b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The item's sub-mesh: its run of the mesh's indices.
void DrawRange(const DrawItem& item) {
  // The last argument is a byte offset into the element buffer of the bound vertex array, not an
  // index: an indexStart of 6 becomes byte 24. The mesh's vertex array must therefore be bound
  // first.
  glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.indexStart) * sizeof(std::int32_t)));
}

// The slot a material's surface is drawn with: "_BaseTexture", else its first slot.
const MaterialTexture* BaseSlot(const Material* material) {
  // A null result, from a missing material or one without slots, makes Draw use the plain colour.
  if (!material) return nullptr;
  if (const MaterialTexture* base = material->GetTexture(Material::BaseTextureName)) return base;
  return material->Textures().empty() ? nullptr : &material->Textures().front();
}

// Anything but "Unlit" is lit, including "Transparent" and a missing material.
bool IsLit(const Material* material) {
  return !material || material->shader != "Unlit";
}
// A missing material counts as opaque, so its mesh goes into the first, unblended round.
bool IsTransparent(const Material* material) {
  return material && material->shader == "Transparent";
}

}  // namespace

// Measures how level the view is by the length of its forward vector once flattened onto the
// ground, which is the cosine of the pitch for a unit vector. That length sets how much of the
// camera's heading is added to the base light direction. The result has unit length, as the lit
// shader needs.
Vec3 ScenePass::LightDirectionFor(const Camera& camera) {
  const Vec3 forward = camera.GetTransform().Forward();
  const Vec3 heading(forward.x, 0.0f, forward.z);
  const float level = glm::length(heading);
  // cos 35 degrees to cos 14 degrees: from none of the lean to all of it.
  const float t = std::clamp((level - 0.82f) / (0.97f - 0.82f), 0.0f, 1.0f);
  // A smooth ease, so the light does not jerk as the camera tilts: a level of 0.895 gives t = 0.5
  // and a lean of 1.2, half the maximum.
  const float lean = 2.4f * t * t * (3.0f - 2.0f * t);
  Vec3 direction = glm::normalize(LightDirection);
  // Dividing by level cannot hit zero here, because a positive lean means level is above 0.82. A
  // camera looking straight down has level 0 and takes the unleaned direction.
  if (lean > 0.0f) direction = glm::normalize(direction + heading / level * lean);
  return direction;
}

// Builds the three programs first, then the shadow map with its framebuffer, then the vertex
// layout for billboards.
ScenePass::ScenePass(std::string& problem)
    : _lit(LitVertex, LitFragment, problem),
      _depth(DepthVertex, DepthFragment, problem),
      _billboard(BillboardVertex, BillboardFragment, problem) {
  // If a program failed, the GL names stay 0, which the destructor skips, and Draw returns at
  // once.
  if (!Ok()) return;
  glGenTextures(1, &_shadowMap);
  glBindTexture(GL_TEXTURE_2D, _shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  // With comparison on, linear filtering can blend the results of neighbouring texels, which
  // softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The sampler2DShadow in the lit shader needs this mode. A lookup then yields 1 where the tested
  // depth is no greater than the stored one, meaning nothing stands nearer the light.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; otherwise the
  // completeness check below could fail.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Without a shadow map everything is still drawn, only unshadowed.
    glDeleteFramebuffers(1, &_shadowFbo);
    // Zero is the mark Draw tests before running the shadow pass. The texture itself is kept, so
    // the shadow sampler still has something bound.
    _shadowFbo = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenVertexArrays(1, &_billboardVao);
  glGenBuffers(1, &_billboardVbo);
  glBindVertexArray(_billboardVao);
  // The attribute pointers below record whichever array buffer is bound at that moment, so this
  // has to come before them.
  glBindBuffer(GL_ARRAY_BUFFER, _billboardVbo);
  const GLsizei stride = sizeof(BillboardVertexData);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 7));
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  for (auto& [mesh, gpu] : _meshes) Release(gpu);
  if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
  if (_shadowMap) glDeleteTextures(1, &_shadowMap);
  if (_billboardVbo) glDeleteBuffers(1, &_billboardVbo);
  if (_billboardVao) glDeleteVertexArrays(1, &_billboardVao);
}

// Resetting the whole entry also clears lastUsed and the recorded counts. A vao of 0 is what tells
// Upload that nothing is on the GPU.
void ScenePass::Release(GpuMesh& gpu) {
  if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  gpu = GpuMesh{};
}

// Returns the GPU copy of a mesh, building it on first use or after a change, and marks it as used
// this frame. The reference survives later insertions into the map, but not the pruning at the end
// of Draw.
const ScenePass::GpuMesh& ScenePass::Upload(const Mesh& mesh) {
  GpuMesh& gpu = _meshes[&mesh];
  gpu.lastUsed = _frame;
  // An entry the lookup has just created has vao 0 and so falls through to the upload.
  if (gpu.vao && gpu.version == mesh.Version() && gpu.vertexCount == mesh.vertices.size() &&
      gpu.indexCount == mesh.triangles.size()) {
    return gpu;
  }
  Release(gpu);
  // Release has just wiped this stamp. Left at 0, the new upload would look long unused and be
  // pruned in the same Draw once the frame count passed 120.
  gpu.lastUsed = _frame;
  // Normals as given, else smooth ones from the faces around each vertex.
  std::vector<Vec3> normals = mesh.normals;
  if (normals.size() != mesh.vertices.size()) {
    normals.assign(mesh.vertices.size(), Vec3(0.0f));
    // Stopping at i + 2 ignores one or two leftover indices that do not form a triangle.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      const auto a = static_cast<std::size_t>(mesh.triangles[i]);
      const auto b = static_cast<std::size_t>(mesh.triangles[i + 1]);
      const auto c = static_cast<std::size_t>(mesh.triangles[i + 2]);
      // The cross product is left unnormalised on purpose of weighting: its length is twice the
      // triangle's area, so larger faces pull the shared normal harder.
      const Vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
    // A vertex in no face, or whose face normals cancel out, gets straight up instead of a
    // division by zero.
    for (Vec3& n : normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0, 1, 0);
  }
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 8);
  // Texture coordinates are used only when there is one per vertex; otherwise the whole mesh gets
  // (0, 0).
  const bool hasUv = mesh.uv.size() == mesh.vertices.size();
  const Vec3 first = mesh.vertices.empty() ? Vec3(0.0f) : mesh.vertices.front();
  gpu.boundsMin = first;
  gpu.boundsMax = first;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3& v = mesh.vertices[i];
    gpu.boundsMin = glm::min(gpu.boundsMin, v);
    gpu.boundsMax = glm::max(gpu.boundsMax, v);
    const Vec2 uv = hasUv ? mesh.uv[i] : Vec2(0.0f);
    data.insert(data.end(), {v.x, v.y, v.z, normals[i].x, normals[i].y, normals[i].z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ebo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // Eight floats per vertex: position, normal at byte 12, texture coordinates at byte 24.
  constexpr GLsizei stride = sizeof(float) * 8;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 6));
  // The element buffer binding is stored in the vertex array, so it must be made while that array
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::int32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indices = static_cast<GLsizei>(mesh.triangles.size());
  gpu.vertexCount = mesh.vertices.size();
  gpu.indexCount = mesh.triangles.size();
  gpu.version = mesh.Version();
  return gpu;
}

// Works in the light's axes in three steps: box the visible receivers, collect the casters that
// can reach that box, then fit a square map around where the two meet. The early returns leave
// casters empty and the matrix as identity, and Draw then skips the shadow pass.
ScenePass::ShadowFit ScenePass::FitShadows(const Application& app, const Camera& camera, const Vec3& towardsScene,
                                           const std::vector<DrawItem>& items, std::vector<DrawItem>& casters) {
  ShadowFit fit;
  // An up vector parallel to the view direction would break lookAt, so a nearly vertical light
  // uses z instead.
  const Vec3 up = std::abs(towardsScene.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The eye sits at the origin, so this is a pure rotation, and a larger z means nearer the light.
  const Mat4 lightAxes = glm::lookAt(Vec3(0.0f), towardsScene, up);
  // In the light's axes: x and y across the light, -z along it.
  auto corners = [&](const Bounds& b, auto&& visit) {
    // The three bits of the counter choose min or max for x, y and z: corner 5 is max x, min y,
    // max z. All eight are needed because rotation can make any of them the extreme.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local((corner & 1) ? b.Max().x : b.Min().x, (corner & 2) ? b.Max().y : b.Min().y,
                       (corner & 4) ? b.Max().z : b.Min().z);
      visit(Vec3(lightAxes * Vec4(local, 1.0f)));
    }
  };
  // Where shadows can be seen: the receivers in view, within the part of the view volume
  // near enough for a shadow to tell (its slice up to ShadowDistance).
  bool anyReceiver = false;
  Vec3 low(0.0f), high(0.0f);
  for (const DrawItem& item : items) {
    // A shadows-only item is not drawn in view, so nothing could be seen falling on it.
    if (!item.receiveShadows || item.shadows == ShadowCastingMode::ShadowsOnly) continue;
    corners(item.bounds, [&](const Vec3& p) {
      low = anyReceiver ? glm::min(low, p) : p;
      high = anyReceiver ? glm::max(high, p) : p;
      anyReceiver = true;
    });
  }
  if (!anyReceiver) return fit;
  Vec3 viewLow(0.0f), viewHigh(0.0f);
  {
    const Mat4 cameraToWorld = glm::inverse(camera.ViewMatrix());
    const float nearPlane = camera.nearClipPlane;
    const float farPlane = std::min(camera.farClipPlane, ShadowDistance);
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    bool first = true;
    for (int corner = 0; corner < 8; ++corner) {
      const float d = (corner & 4) ? farPlane : nearPlane;
      // In perspective the half-height grows with distance: a 60 degree field of view at 120 units
      // gives about 69.3. An orthographic view has the same half-height at both ends.
      const float h = camera.orthographic ? camera.orthographicSize : d * tanHalf;
      const float w = h * camera.Aspect();
      const Vec3 inCamera((corner & 1) ? w : -w, (corner & 2) ? h : -h, -d);
      const Vec3 p = Vec3(lightAxes * (cameraToWorld * Vec4(inCamera, 1.0f)));
      viewLow = first ? p : glm::min(viewLow, p);
      viewHigh = first ? p : glm::max(viewHigh, p);
      first = false;
    }
  }
  // Only the sideways extent is cut to the view. Depth keeps the receivers' full range, since the
  // light crosses the view at an angle.
  low = Vec3(glm::max(Vec2(low), Vec2(viewLow)), low.z);
  high = Vec3(glm::min(Vec2(high), Vec2(viewHigh)), high.z);
  // Written as a negation so that a NaN bound also returns, along with an empty overlap.
  if (!(low.x <= high.x && low.y <= high.y)) return fit;

  // Every caster between those receivers and the light, in view or not: the light's volume
  // over them, open a long way toward the light.
  const float farthest = low.z - 1.0f;
  // glm::ortho takes distances along -z, hence the negations. Receivers spanning z -10 to 5 give a
  // near of -205 and a far of 11, which covers z from 205 down to -11.
  const Mat4 lightVolume = glm::ortho(low.x, high.x, low.y, high.y, -(high.z + CasterReach), -farthest) * lightAxes;
  CollectDrawItems(app, ViewVolume(lightVolume), casters, DrawFilter::ShadowCasters);
  if (casters.empty()) return fit;

  // Across, the map covers the casters' shadows on those receivers only (a receiver beside
  // every caster has nothing to be shadowed by); along, from just before the nearest caster
  // to the farthest receiver, so a wide backdrop neither blurs the shadows nor falls out of
  // the map's depth.
  Vec3 castLow(0.0f), castHigh(0.0f);
  bool anyCaster = false;
  for (const DrawItem& item : casters) {
    Upload(*item.mesh);
    corners(item.bounds, [&](const Vec3& p) {
      castLow = anyCaster ? glm::min(castLow, p) : p;
      castHigh = anyCaster ? glm::max(castHigh, p) : p;
      anyCaster = true;
    });
  }
  const Vec2 across0 = glm::max(Vec2(low), Vec2(castLow));
  const Vec2 across1 = glm::min(Vec2(high), Vec2(castHigh));
  // If casters and receivers do not overlap sideways, the two corners come out swapped. Receivers
  // at x 0 to 4 and casters at 6 to 8 give 6 and 4, and sorting turns that into the span 4 to 6
  // instead of an inverted box.
  const Vec2 spanLow = glm::min(across0, across1);
  const Vec2 spanHigh = glm::max(across0, across1);
  const float margin = 0.05f * std::max(0.5f, glm::length(spanHigh - spanLow));
  // The larger side sets a square extent, and the floor of 0.25 keeps a tiny overlap from
  // collapsing the projection. A span of 8 by 6 has a diagonal of 10, so the margin is 0.5 and the
  // half-width 4.5.
  const float halfWidth = std::max(0.25f, std::max(spanHigh.x - spanLow.x, spanHigh.y - spanLow.y) * 0.5f) + margin;
  const Vec2 middle = (spanLow + spanHigh) * 0.5f;
  const float nearest = castHigh.z + 1.0f;
  // With casters from z 3 to 12 and receivers down to -10, nearest is 13 and depth is 24, so the
  // map covers z from 13 to -11, one unit spare at both ends.
  const float depth = std::max(1.0f, nearest - std::min(low.z, castLow.z) + 1.0f);
  fit.lightMatrix = glm::ortho(middle.x - halfWidth, middle.x + halfWidth, middle.y - halfWidth, middle.y + halfWidth,
                               -nearest, -nearest + depth) *
                    lightAxes;
  return fit;
}

// Expects the target viewport to be set already and draws to framebuffer 0. drawCalls is added to,
// not reset.
void ScenePass::Draw(const Application& app, const Camera& camera, const std::vector<const ParticleSystem*>& particles,
                     const std::vector<const TrailRenderer*>& trails, int& drawCalls) {
  if (!Ok()) return;
  ++_frame;
  // The content root has to be in place before the first texture lookup further down.
  if (const auto* assets = app.GetSystem<AssetDatabase>()) _textures.SetContentRoot(assets->Root());
  std::vector<DrawItem> items;
  CollectDrawItems(app, camera, items);
  for (const DrawItem& item : items) Upload(*item.mesh);

  const Vec3 towardsScene = LightDirectionFor(camera);
  std::vector<DrawItem> casters;
  const ShadowFit fit = FitShadows(app, camera, towardsScene, items, casters);
  const Mat4& lightMatrix = fit.lightMatrix;

  // The shadow pass changes the viewport to the map's size, so the caller's is saved here and put
  // back afterwards.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes come wound for either handedness; drawing both faces keeps them all whole.
  glDisable(GL_CULL_FACE);

  const bool shadows = _shadowFbo != 0 && !casters.empty();
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    // Clearing depth obeys the depth mask, which is why the blended passes turn depth writes back
    // on when they finish.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(_depth.Id());
    const GLint uLightWorld = _depth.Uniform("uLightWorld");
    // Pushing depth back a little keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (const DrawItem& item : casters) {
      const GpuMesh& gpu = Upload(*item.mesh);
      const Mat4 m = lightMatrix * item.world;
      glUniformMatrix4fv(uLightWorld, 1, GL_FALSE, glm::value_ptr(m));
      glBindVertexArray(gpu.vao);
      DrawRange(item);
      ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }

  const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  glUseProgram(_lit.Id());
  glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(_lit.Uniform("uLight"), 1, GL_FALSE, glm::value_ptr(lightMatrix));
  // The shader measures facing against the direction to the light, the reverse of the way it
  // shines.
  const Vec3 toLight = -towardsScene;
  glUniform3f(_lit.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _shadowMap);
  glUniform1i(_lit.Uniform("uShadow"), 0);
  const GLint uWorld = _lit.Uniform("uWorld");
  const GLint uNormalMatrix = _lit.Uniform("uNormalMatrix");
  const GLint uColor = _lit.Uniform("uColor");
  const GLint uEmission = _lit.Uniform("uEmission");
  const GLint uLit = _lit.Uniform("uLit");
  const GLint uReceive = _lit.Uniform("uReceive");
  const GLint uTextured = _lit.Uniform("uTextured");
  const GLint uTexTransform = _lit.Uniform("uTexTransform");
  // The shadow and colour samplers have different types and must not share a texture unit in one
  // draw, so this unit has to differ from 0.
  glUniform1i(_lit.Uniform("uBase"), TextureCache::Unit);

  auto drawItem = [&](const DrawItem& item) {
    const GpuMesh& gpu = Upload(*item.mesh);
    const Material* material = item.material;
    // No material: a plain light grey, so a missing assignment still shows the shape.
    const Color color = material ? material->color() : Color{0.8f, 0.8f, 0.8f, 1.0f};
    Color emission{0, 0, 0, 0};
    if (material && material->HasColor(Material::EmissionColorName))
      emission = material->GetColor(Material::EmissionColorName);
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves the normal's x. The fragment shader restores unit length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix4fv(uWorld, 1, GL_FALSE, glm::value_ptr(item.world));
    glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(uColor, color.r, color.g, color.b, IsTransparent(material) ? color.a : 1.0f);
    glUniform3f(uEmission, emission.r, emission.g, emission.b);
    glUniform1i(uLit, IsLit(material) ? 1 : 0);
    glUniform1i(uReceive, shadows && item.receiveShadows ? 1 : 0);
    const MaterialTexture* slot = BaseSlot(material);
    const GLuint texture = slot ? _textures.Find(*slot, material->Name()) : 0;
    // A texture name of 0 means plain colour. The transform left over from an earlier item does no
    // harm then, because the shader does not sample.
    glUniform1i(uTextured, texture ? 1 : 0);
    if (texture) {
      glActiveTexture(GL_TEXTURE0 + TextureCache::Unit);
      glBindTexture(GL_TEXTURE_2D, texture);
      // Unit 0 is made active again, so later binds start from the same unit as before.
      glActiveTexture(GL_TEXTURE0);
      glUniform4f(uTexTransform, slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y);
    }
    glBindVertexArray(gpu.vao);
    DrawRange(item);
    ++drawCalls;
  };
  // These point into items, which must not grow or be reordered until the blended round is done.
  std::vector<const DrawItem*> transparent;
  for (const DrawItem& item : items) {
    if (item.shadows == ShadowCastingMode::ShadowsOnly) continue;
    if (IsTransparent(item.material)) {
      transparent.push_back(&item);
    } else {
      drawItem(item);
    }
  }
  if (!transparent.empty()) {
    // Back to front, so what is behind shows through what is in front.
    const Vec3 eye = camera.GetTransform().Position();
    // Distance is measured to the object's origin, not its nearest surface. The stable sort keeps
    // items at equal distance in collection order.
    std::stable_sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
      return glm::length(Vec3(a->world[3]) - eye) > glm::length(Vec3(b->world[3]) - eye);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones, but without depth writes they do not
    // cut one another out.
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : transparent) drawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);

  DrawBillboards(camera, viewProjection, particles, trails, drawCalls);

  // A mesh not drawn for a while goes, so destroyed meshes do not hold GPU memory.
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    // A mesh last used in frame 10 survives through frame 130 and is released in frame 131. This
    // runs after the drawing, when no reference from Upload is still in use.
    if (_frame - it->second.lastUsed > 120) {
      Release(it->second);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  glDisable(GL_DEPTH_TEST);
}

// Builds particles and trails as world-space triangles on the CPU and sends them in a single draw
// call. They are not sorted by depth; they blend in list order, tested against the depth the
// opaque meshes left.
void ScenePass::DrawBillboards(const Camera& camera, const Mat4& viewProjection,
                               const std::vector<const ParticleSystem*>& particles,
                               const std::vector<const TrailRenderer*>& trails, int& drawCalls) {
  std::vector<BillboardVertexData> vertices;
  // The inverse view matrix holds the camera's right and up axes in its first two columns and its
  // position in the fourth.
  const Mat4 cameraWorld = glm::inverse(camera.ViewMatrix());
  const Vec3 right = glm::normalize(Vec3(cameraWorld[0]));
  const Vec3 up = glm::normalize(Vec3(cameraWorld[1]));
  const Vec3 eye = Vec3(cameraWorld[3]);
  auto push = [&](const Vec3& p, const Color& c, float cx, float cy) {
    vertices.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, cx, cy});
  };
  for (const ParticleSystem* system : particles) {
    // A lifetime of zero or less becomes 1, which avoids dividing by zero in the fade. With a
    // lifetime of 2, a particle aged 0.5 keeps 75% of its alpha.
    const float lifetime = system->startLifetime > 0.0f ? system->startLifetime : 1.0f;
    for (const ParticleSystem::Particle& particle : system->Particles()) {
      Color c = system->startColor;
      c.a *= std::clamp(1.0f - particle.age / lifetime, 0.0f, 1.0f);
      const Vec3 r = right * (ParticleSize * 0.5f);
      const Vec3 u = up * (ParticleSize * 0.5f);
      const Vec3& p = particle.position;
      push(p - r - u, c, -1, -1);
      push(p + r - u, c, 1, -1);
      push(p + r + u, c, 1, 1);
      push(p - r - u, c, -1, -1);
      push(p + r + u, c, 1, 1);
      push(p - r + u, c, -1, 1);
    }
  }
  for (const TrailRenderer* trail : trails) {
    const auto& points = trail->Points();
    if (points.size() < 2) continue;
    // Ages are counted back from the last point, so that end is the head, with age 0, whatever the
    // current time is.
    const double now = points.back().laid;
    const Color head = trail->color;
    const Color tail = trail->endColor;
    auto edge = [&](std::size_t i, Vec3& left, Vec3& rightSide, Color& color) {
      const Vec3 p = points[i].position;
      // The direction runs from the previous point to the next, clamped at the ends: point 0 uses
      // the step from itself to point 1.
      const Vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
      // A trail time of zero or less gives age 0, so the whole strip keeps its start width and
      // head colour.
      const float age = trail->time > 0.0f ? static_cast<float>((now - points[i].laid) / trail->time) : 0.0f;
      const float t = std::clamp(age, 0.0f, 1.0f);
      const float width = trail->startWidth + (trail->endWidth - trail->startWidth) * t;
      // Crossing with the direction to the eye turns the strip's flat side to the camera. Where
      // the trail runs straight at the eye the product is zero, and the strip narrows to nothing
      // there.
      Vec3 side = glm::cross(along, eye - p);
      side = glm::length(side) > 0.0f ? glm::normalize(side) * (width * 0.5f) : Vec3(0.0f);
      left = p - side;
      rightSide = p + side;
      // From the trail's colour at its head to its end colour at its tail.
      color = Mix(head, tail, t);
    };
    // Neighbouring segments compute the same edge for their shared point, so the strip joins
    // without gaps.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      Vec3 a0, a1, b0, b1;
      Color ca, cb;
      edge(i, a0, a1, ca);
      edge(i + 1, b0, b1, cb);
      push(a0, ca, 0, 0);
      push(a1, ca, 0, 0);
      push(b1, cb, 0, 0);
      push(a0, ca, 0, 0);
      push(b1, cb, 0, 0);
      push(b0, cb, 0, 0);
    }
  }
  // Returning before any GL call leaves the state untouched when there is nothing to draw.
  if (vertices.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(_billboard.Id());
  glUniformMatrix4fv(_billboard.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(_billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, _billboardVbo);
  // The buffer is given fresh storage on each call, so the vertex count can change freely between
  // frames.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertexData)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace Vorn::Engine::Window
