#pragma once
// The user-interface service of one application: the screen size the canvases lay out
// against, and the enabled canvases in the order they are drawn. Canvases join and leave it
// from their enable and disable callbacks; the pointer system asks it what is under a point.
// Headless by default: the window front end sets the screen size and draws the canvases.

#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine::Ui {

class Canvas;
class UiRect;

// What the pointer is over on the user interface.
struct UiHit {
  UiRect* rect = nullptr;
  // False when a canvas group on the way up forbids interaction: the rectangle still takes
  // the pointer (nothing behind it is hit) but receives no events.
  bool interactable = false;
  explicit operator bool() const { return rect != nullptr; }
};

class UiSystem final : public System {
 public:
  static constexpr float DefaultScreenWidth = 1080.0f;
  static constexpr float DefaultScreenHeight = 1920.0f;

  // The application's service, made on first use.
  static UiSystem& Of(Application& app);
  static UiSystem* Find(const Application& app);

  // Screen size in pixels, (0, 0) at the bottom left.
  Vec2 ScreenSize() const { return _screenSize; }
  // Sizes below one pixel are taken as one pixel, so layouts never divide by zero.
  void SetScreenSize(const Vec2& pixels);

  // Enabled root canvases from the bottom of the drawing to its top: camera and world
  // canvases under screen-overlay ones, then by sorting order, then by enable order.
  std::vector<Canvas*> DrawOrder() const;

  // The topmost rectangle under the screen point that takes the pointer: it carries an
  // enabled image or text with takesPointer on, every rectangle is drawn (active), and no
  // canvas group above it lets the pointer through.
  UiHit HitTest(const Vec2& screenPoint) const;

 private:
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  Vec2 _screenSize{DefaultScreenWidth, DefaultScreenHeight};
  std::vector<Canvas*> _canvases;
};

}  // namespace Vorn::Engine::Ui
