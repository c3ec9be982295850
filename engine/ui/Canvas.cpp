/*
 * Works out a UI canvas's size, scale and screen positions, and registers it with the
 * application's UiSystem while it is enabled. Overlay and camera canvases take their size from the
 * screen divided by PixelsPerUnit, and ToScreen multiplies by the same factor. A canvas in the
 * world is sized by its UiRect and reaches the screen through its transform and a camera. Results
 * are computed afresh on each call, so a changed setting counts at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Vorn::Engine::Ui {

bool Canvas::IsRoot() const {
  const SceneObject* owner = OwnerOrNull();
  if (!owner) return true;
  // The walk starts at the parent: other canvases on the same object do not count, and disabled
  // ones above are passed over.
  for (const SceneObject* o = owner->Parent(); o; o = o->Parent()) {
    for (const Canvas* c : o->GetComponents<Canvas>()) {
      if (c->IsEnabled()) return false;
    }
  }
  return true;
}

// Overwrites root on the way up, so the topmost enabled canvas wins; with none above, the canvas
// is its own root.
Canvas& Canvas::Root() {
  Canvas* root = this;
  const SceneObject* owner = OwnerOrNull();
  for (const SceneObject* o = owner ? owner->Parent() : nullptr; o; o = o->Parent()) {
    for (Canvas* c : o->GetComponents<Canvas>()) {
      if (c->IsEnabled()) root = c;
    }
  }
  return *root;
}

// A camera canvas without a camera falls back to the UI system's screen, and without an
// application or UI system to the default size.
Vec2 Canvas::ScreenSize() const {
  if (mode == CanvasMode::OnCamera) {
    if (const Camera* view = ViewCamera()) return Vec2(view->pixelWidth, view->pixelHeight);
  }
  const Application* app = App();
  if (const UiSystem* ui = app ? UiSystem::Find(*app) : nullptr) return ui->ScreenSize();
  return Vec2(UiSystem::DefaultScreenWidth, UiSystem::DefaultScreenHeight);
}

float Canvas::PixelsPerUnit() const {
  if (mode == CanvasMode::InWorld) return 1.0f;
  if (scaling == CanvasScaling::Fixed) return fixedScale;
  const Vec2 screen = ScreenSize();
  // Blending in log space keeps a screen twice as wide and half as tall at scale 1 with an
  // even match, where a plain average would not.
  const float w = std::log2(screen.x / referenceSize.x);
  // For a 2160 x 1920 screen and a 1080 x 1920 reference, w is 1 and h is 0: weight 0 gives scale
  // 2, weight 1 gives 1, and 0.5 gives about 1.41.
  const float h = std::log2(screen.y / referenceSize.y);
  const float match = std::clamp(heightWeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * match);
}

Vec2 Canvas::Size() const {
  if (mode == CanvasMode::InWorld) {
    if (const UiRect* rect = GetComponent<UiRect>()) return rect->size;
    return referenceSize;
  }
  return ScreenSize() / PixelsPerUnit();
}

Camera* Canvas::ViewCamera() const {
  if (mode == CanvasMode::Overlay) return nullptr;
  if (Camera* chosen = camera.Get()) return chosen;
  const Application* app = App();
  return app ? Camera::Main(*app) : nullptr;
}

Vec2 Canvas::ToScreen(const Vec2& canvasPoint) const {
  if (mode != CanvasMode::InWorld) return canvasPoint * PixelsPerUnit();
  const Vec2 size = Size();
  const UiRect* rect = GetComponent<UiRect>();
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  // The transform's origin sits at the pivot, so the pivot's offset comes off first: on a 200 x
  // 100 canvas with a centred pivot, the point (200, 100) becomes (100, 50, 0).
  const Vec3 world = GetTransform().TransformPoint(Vec3(canvasPoint - size * pivot, 0.0f));
  const Camera* view = ViewCamera();
  // With no camera to project through, the world x and y are returned as they are.
  if (!view) return Vec2(world);
  return Vec2(view->ProjectToScreen(world));
}

void Canvas::BecameEnabled() {
  if (Application* app = App()) UiSystem::Of(*app).Add(*this);
}

void Canvas::BecameDisabled() {
  if (Application* app = App()) {
    if (UiSystem* ui = UiSystem::Find(*app)) ui->Remove(*this);
  }
}

// Each problem is recorded before its field is replaced, so the message can show the value found.
// The enums are compared as integers because they can hold numbers that name no mode, and the
// negated comparisons also catch NaN.
void Canvas::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  const Canvas defaults;
  const auto modeValue = static_cast<std::int32_t>(mode);
  if (modeValue < 0 || modeValue > 2) {
    problems.push_back({"mode", "unknown canvas mode " + std::to_string(modeValue) +
                                    "; expected 0 (Overlay), 1 (OnCamera) or 2 (InWorld); "
                                    "Overlay is kept"});
    mode = defaults.mode;
  }
  const auto scale = static_cast<std::int32_t>(scaling);
  if (scale < 0 || scale > 1) {
    problems.push_back({"scaling", "unknown scaling " + std::to_string(scale) +
                                       "; expected 0 (Fixed) or 1 (FitReference); "
                                       "Fixed is kept"});
    scaling = defaults.scaling;
  }
  if (!(fixedScale > 0.0f) || !std::isfinite(fixedScale)) {
    problems.push_back({"fixedScale", "the fixed scale must be a positive number, found " + std::to_string(fixedScale) +
                                          "; 1 is kept"});
    fixedScale = defaults.fixedScale;
  }
  if (!(referenceSize.x > 0.0f && referenceSize.y > 0.0f) || !std::isfinite(referenceSize.x) ||
      !std::isfinite(referenceSize.y)) {
    problems.push_back({"referenceSize",
                        "the reference size must be positive in both directions; "
                        "1080 x 1920 is kept"});
    referenceSize = defaults.referenceSize;
  }
  if (!(heightWeight >= 0.0f && heightWeight <= 1.0f)) {
    problems.push_back({"heightWeight", "must be between 0 (width) and 1 (height); 0 is kept"});
    heightWeight = defaults.heightWeight;
  }
}

void Canvas::Reflect(Reflection::TypeBuilder<Canvas>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&Canvas::CheckSettings>());
  // CheckSettings reports problems under these same field names, so a rename has to be made in
  // both places.
  t.Field("mode", &Canvas::mode);
  t.Field("camera", &Canvas::camera);
  t.Field("drawOrder", &Canvas::drawOrder);
  t.Field("scaling", &Canvas::scaling);
  t.Field("fixedScale", &Canvas::fixedScale);
  t.Field("referenceSize", &Canvas::referenceSize);
  t.Field("heightWeight", &Canvas::heightWeight);
}

}  // namespace Vorn::Engine::Ui
