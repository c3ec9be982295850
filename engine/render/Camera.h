#pragma once
// A camera as the behaviour layer sees it: projection settings and the conversions
// between screen points and world rays. The window front end draws through it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine {

class Scene;
class Application;

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  static constexpr const char* MainCameraTag = "MainCamera";

  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Screen size in pixels; the front end keeps it current, headless runs keep the default.
  float pixelWidth = 1080.0f;
  float pixelHeight = 1920.0f;
  int depth = 0;

  float Aspect() const { return pixelHeight > 0 ? pixelWidth / pixelHeight : 1.0f; }
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  // Screen points are in pixels with (0, 0) at the bottom left; z of a world-to-screen
  // result is the distance in front of the camera.
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;

  // The enabled camera tagged "MainCamera" with the lowest depth in any loaded scene of
  // the application, or null.
  static Camera* Main(const Application& app);

  static void Reflect(Reflection::TypeBuilder<Camera>& t);
};

}  // namespace Vorn::Engine
