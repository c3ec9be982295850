/*
 * Turns a camera's transform and lens settings into view and projection matrices, and builds on
 * those to map points between world, viewport and pixels and to cast rays through pixels. Enabling
 * a camera lists it with the running application and disabling or destroying it takes it off
 * again; the main camera is picked from that list. Settings read from a file are limited field by
 * field, then checked as a pair for the clip planes.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The camera looks along its +z; the view space of the projection looks along -z.
  const Mat4 world =
      glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) * glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  // The transform's own scale is left out, so view depth stays in world units: a point 5 ahead of
  // the camera gets view z -5.
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    // Half the visible height: a size of 5 with aspect 2 shows 10 units up and down and 20 across.
    const float h = orthographicSize;
    const float w = h * Aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::RayThroughPixel(const Vec2& pixel) const {
  const Vec3 nearPoint = UnprojectFromScreen(Vec3(pixel, nearClipPlane));
  const Vec3 farPoint = UnprojectFromScreen(Vec3(pixel, farClipPlane));
  Ray ray;
  ray.origin = nearPoint;
  ray.direction = glm::normalize(farPoint - nearPoint);
  return ray;
}

Vec3 Camera::ProjectToViewport(const Vec3& world) const {
  const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
  // The returned z is the distance along the camera's forward axis, negative behind it, not the
  // clip depth; UnprojectFromScreen expects the same measure.
  const Vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
  // In perspective w is zero on the plane through the camera, where the divide below would blow
  // up.
  if (std::abs(clip.w) < 1e-12f) return Vec3(0.5f, 0.5f, local.z);
  const Vec3 ndc = Vec3(clip) / clip.w;
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z);
}

Vec3 Camera::ProjectToScreen(const Vec3& world) const {
  const Vec3 v = ProjectToViewport(world);
  return Vec3(v.x * pixelWidth, v.y * pixelHeight, v.z);
}

Vec3 Camera::UnprojectFromScreen(const Vec3& screenPoint) const {
  // z is a distance in front of the camera; find the clip depth of that distance.
  const Vec2 ndc(screenPoint.x / pixelWidth * 2.0f - 1.0f, screenPoint.y / pixelHeight * 2.0f - 1.0f);
  const Mat4 projection = ProjectionMatrix();
  const Vec4 viewPoint(0, 0, -screenPoint.z, 1);
  // Only z and w matter here, since the pixel supplies x and y.
  const Vec4 clip = projection * viewPoint;
  const float ndcZ = clip.z / clip.w;
  const Mat4 inverse = glm::inverse(projection * ViewMatrix());
  const Vec4 world = inverse * Vec4(ndc, ndcZ, 1.0f);
  return Vec3(world) / world.w;
}

Camera::Camera() = default;

Camera::~Camera() {
  // Normally gone at disable; a camera freed with its scene without that still leaves.
  if (_listedIn) _listedIn->CameraDisabled(*this);
}

void Camera::BecameEnabled() {
  if (_listedIn) return;
  // The application is remembered so that leaving goes to the same one that was joined.
  _listedIn = App();
  if (_listedIn) _listedIn->CameraEnabled(*this);
}

void Camera::BecameDisabled() {
  if (!_listedIn) return;
  _listedIn->CameraDisabled(*this);
  _listedIn = nullptr;
}

Camera* Camera::Main(const Application& app) {
  if (app._mainCamerasStale) {
    app._mainCameras.clear();
    for (Camera* c : app._liveCameras) {
      if (c->Owner().CompareTag(MainCameraTag)) app._mainCameras.push_back(c);
    }
    app._mainCamerasStale = false;
  }
  Camera* best = nullptr;
  for (Camera* c : app._mainCameras) {
    // The lowest depth wins, and on a tie the camera earlier in the list; with none tagged the
    // result is null.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

void Camera::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  if (farClipPlane > nearClipPlane) return;
  const auto shown = [](const float& f) { return Json::Dump(Json::WriteValue(Reflection::ValueTypeOf<float>(), &f)); };
  // The message is built before the reset, since it shows the refused values.
  problems.push_back({"farClipPlane", "the far clip plane " + shown(farClipPlane) +
                                          " does not lie beyond the near one, " + shown(nearClipPlane) +
                                          "; both are kept at their defaults"});
  nearClipPlane = DefaultNear;
  farClipPlane = DefaultFar;
}

void Camera::Reflect(Reflection::TypeBuilder<Camera>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&Camera::CheckSettings>());
  t.Field("orthographic", &Camera::orthographic);
  t.Field("fieldOfView", &Camera::fieldOfView).With(Json::Finite()).Above(0).Below(180);
  t.Field("orthographicSize", &Camera::orthographicSize).With(Json::Finite()).Above(0);
  t.Field("nearClipPlane", &Camera::nearClipPlane).With(Json::Finite()).Above(0);
  t.Field("farClipPlane", &Camera::farClipPlane).With(Json::Finite()).Above(0);
  // Zero is refused because UnprojectFromScreen divides by both pixel sizes.
  t.Field("pixelWidth", &Camera::pixelWidth).Above(0);
  t.Field("pixelHeight", &Camera::pixelHeight).Above(0);
  t.Field("depth", &Camera::depth);
  t.Internal(&Camera::_listedIn);
}

}  // namespace Vorn::Engine
