#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Vorn::Engine::Ui {

bool Canvas::IsRootCanvas() const {
  const SceneObject* owner = OwnerOrNull();
  if (!owner) return true;
  for (const SceneObject* o = owner->Parent(); o; o = o->Parent()) {
    for (const Canvas* c : o->GetComponents<Canvas>()) {
      if (c->IsEnabled()) return false;
    }
  }
  return true;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  const SceneObject* owner = OwnerOrNull();
  for (const SceneObject* o = owner ? owner->Parent() : nullptr; o; o = o->Parent()) {
    for (Canvas* c : o->GetComponents<Canvas>()) {
      if (c->IsEnabled()) root = c;
    }
  }
  return *root;
}

Vec2 Canvas::ScreenSize() const {
  if (renderMode == RenderMode::ScreenCamera) {
    if (const Camera* camera = EventCamera()) return Vec2(camera->pixelWidth, camera->pixelHeight);
  }
  const Application* app = App();
  if (const UiSystem* ui = app ? UiSystem::Find(*app) : nullptr) return ui->ScreenSize();
  return Vec2(UiSystem::DefaultScreenWidth, UiSystem::DefaultScreenHeight);
}

float Canvas::ScaleFactor() const {
  if (renderMode == RenderMode::World) return 1.0f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  const Vec2 screen = ScreenSize();
  // Blending in log space keeps a screen twice as wide and half as tall at scale 1 with an
  // even match, where a plain average would not.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * match);
}

Vec2 Canvas::Size() const {
  if (renderMode == RenderMode::World) {
    if (const UiRect* rect = GetComponent<UiRect>()) return rect->size;
    return referenceResolution;
  }
  return ScreenSize() / ScaleFactor();
}

Camera* Canvas::EventCamera() const {
  if (renderMode == RenderMode::ScreenOverlay) return nullptr;
  if (Camera* camera = worldCamera.Get()) return camera;
  const Application* app = App();
  return app ? Camera::Main(*app) : nullptr;
}

Vec2 Canvas::ToScreen(const Vec2& canvasPoint) const {
  if (renderMode != RenderMode::World) return canvasPoint * ScaleFactor();
  const Vec2 size = Size();
  const UiRect* rect = GetComponent<UiRect>();
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  const Vec3 world = GetTransform().TransformPoint(Vec3(canvasPoint - size * pivot, 0.0f));
  const Camera* camera = EventCamera();
  if (!camera) return Vec2(world);
  return Vec2(camera->WorldToScreenPoint(world));
}

void Canvas::BecameEnabled() {
  if (Application* app = App()) UiSystem::Of(*app).Add(*this);
}

void Canvas::BecameDisabled() {
  if (Application* app = App()) {
    if (UiSystem* ui = UiSystem::Find(*app)) ui->Remove(*this);
  }
}

void Canvas::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  const Canvas defaults;
  const auto mode = static_cast<std::int32_t>(renderMode);
  if (mode < 0 || mode > 2) {
    problems.push_back({"renderMode", "unknown render mode " + std::to_string(mode) +
                                          "; expected 0 (ScreenOverlay), 1 (ScreenCamera) or 2 (World); "
                                          "ScreenOverlay is kept"});
    renderMode = defaults.renderMode;
  }
  const auto scale = static_cast<std::int32_t>(scaleMode);
  if (scale < 0 || scale > 1) {
    problems.push_back({"scaleMode", "unknown scale mode " + std::to_string(scale) +
                                         "; expected 0 (ConstantPixelSize) or 1 (ScaleWithScreenSize); "
                                         "ConstantPixelSize is kept"});
    scaleMode = defaults.scaleMode;
  }
  if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor)) {
    problems.push_back({"scaleFactor", "the scale factor must be a positive number, found " +
                                           std::to_string(scaleFactor) + "; 1 is kept"});
    scaleFactor = defaults.scaleFactor;
  }
  if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) || !std::isfinite(referenceResolution.x) ||
      !std::isfinite(referenceResolution.y)) {
    problems.push_back({"referenceResolution",
                        "the reference resolution must be positive in both directions; "
                        "1080 x 1920 is kept"});
    referenceResolution = defaults.referenceResolution;
  }
  if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f)) {
    problems.push_back({"matchWidthOrHeight", "must be between 0 (width) and 1 (height); 0 is kept"});
    matchWidthOrHeight = defaults.matchWidthOrHeight;
  }
}

void Canvas::Reflect(Reflection::TypeBuilder<Canvas>& t) {
  t.Name("Vorn.Engine.Ui.Canvas").Base<Component>().With(Reflection::SettingsCheck::Of<&Canvas::CheckSettings>());
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("worldCamera", &Canvas::worldCamera);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("scaleMode", &Canvas::scaleMode);
  t.Field("scaleFactor", &Canvas::scaleFactor);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace Vorn::Engine::Ui
