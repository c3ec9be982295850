#pragma once
// A canvas: the root of a user-interface hierarchy. It fixes how the rectangles below it
// reach the screen (drawn over everything, in front of a camera, or placed in the world)
// and how its units scale with the screen. A canvas below another canvas is a plain
// rectangle of its parent's layout; only the root canvas places and scales.

#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {
class Camera;
}

namespace Vorn::Engine::Ui {

enum class CanvasMode : std::int32_t {
  Overlay = 0,   // over everything, in screen pixels
  OnCamera = 1,  // the same layout, drawn by `camera` in its screen
  InWorld = 2,   // a flat rectangle in the world, seen through `camera`
};

enum class CanvasScaling : std::int32_t {
  Fixed = 0,         // one unit is `fixedScale` pixels
  FitReference = 1,  // units follow the screen against `referenceSize`
};

class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::Overlay;
  // The camera of the camera and world modes; empty means the main camera.
  Ref<Camera> camera;
  // Higher is drawn later, so on top (among canvases of the same group).
  std::int32_t drawOrder = 0;
  CanvasScaling scaling = CanvasScaling::Fixed;
  float fixedScale = 1.0f;
  Vec2 referenceSize{1080.0f, 1920.0f};
  // With FitReference: 0 follows the width, 1 the height, between blends the two.
  float heightWeight = 0.0f;

  // No other canvas above this one.
  bool IsRoot() const;
  // The canvas that places this one: itself when it is a root.
  Canvas& Root();
  // Pixels per canvas unit of the root canvas (world canvases: 1).
  float PixelsPerUnit() const;
  // The canvas rectangle in its own units: the screen divided by the scale for the screen
  // modes, the object's rectangle for the world mode.
  Vec2 Size() const;
  // A point of the canvas rectangle (units, (0, 0) at its bottom left) in screen pixels.
  Vec2 ToScreen(const Vec2& canvasPoint) const;
  // The camera the canvas is seen through, or null for overlays (and when none exists).
  Camera* ViewCamera() const;
  // The screen size the canvas lays out against.
  Vec2 ScreenSize() const;

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<Canvas>& t);

 protected:
  void BecameEnabled() override;
  void BecameDisabled() override;
};

}  // namespace Vorn::Engine::Ui
