#pragma once
// A camera as the behaviour layer sees it: projection settings and the conversions
// between pixels, the viewport and the world. The window front end draws through it.

#include "engine/runtime/Component.h"
// Ray lives with the other shared math; included here for the code that takes it from the
// camera.
#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

class Scene;
class Application;

class Camera : public Component {
 public:
  static constexpr const char* MainCameraTag = "MainCamera";

  Camera();
  ~Camera() override;

  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;
  static constexpr float DefaultNear = 0.3f;
  static constexpr float DefaultFar = 1000.0f;
  float nearClipPlane = DefaultNear;
  float farClipPlane = DefaultFar;
  // Screen size in pixels; the front end keeps it current, headless runs keep the default.
  float pixelWidth = 1080.0f;
  float pixelHeight = 1920.0f;
  int depth = 0;

  float Aspect() const { return pixelHeight > 0 ? pixelWidth / pixelHeight : 1.0f; }
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  // Pixels count from (0, 0) at the bottom left of the screen. A screen point's z is the
  // distance in front of the camera, both when projecting and when unprojecting.
  // The ray from the near plane through a pixel, away from the camera.
  Ray RayThroughPixel(const Vec2& pixel) const;
  // A world point as a pixel, with z its distance in front of the camera.
  Vec3 ProjectToScreen(const Vec3& world) const;
  // The world point at that pixel and at distance z in front of the camera.
  Vec3 UnprojectFromScreen(const Vec3& screenPoint) const;
  // Like ProjectToScreen, with x and y as fractions of the screen (0 to 1).
  Vec3 ProjectToViewport(const Vec3& world) const;

  // The enabled camera tagged "MainCamera" with the lowest depth in any loaded scene of
  // the application, or null. The tagged enabled cameras are cached and found again only
  // when a camera is enabled, disabled or destroyed, or an object's tag changes; depth is
  // read on each call.
  static Camera* Main(const Application& app);

  // The far clip plane must lie beyond the near one, or nothing is in view; both go back to
  // their defaults.
  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);

  static void Reflect(Reflection::TypeBuilder<Camera>& t);

 protected:
  // Subclasses that override these must call them: they keep the main camera cache.
  void BecameEnabled() override;
  void BecameDisabled() override;

 private:
  Application* _listedIn = nullptr;
};

}  // namespace Vorn::Engine
