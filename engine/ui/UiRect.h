#pragma once
// A user-interface rectangle: where an element sits inside its parent rectangle. Anchors
// are fractions of the parent (min: lower left, max: upper right); the offsets of the
// rectangle's corners from its anchors follow from the anchored position (of the pivot,
// relative to the anchors' pivot point) and `size` (the size beyond the anchors' span, so
// the whole size when both anchors coincide). The object's local scale (x, y) scales the
// rectangle about its pivot. Rect() gives the result in screen pixels.

#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine::Ui {

class Canvas;

// An axis-aligned rectangle by its lower-left and upper-right corners.
struct UiArea {
  Vec2 min{0};
  Vec2 max{0};
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  // Edges included.
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};

  // The rectangle's width and height in its parent's units.
  Vec2 Size() const;
  // Sets `size` so that Size() becomes `value`, keeping the pivot where it is.
  void SetSize(const Vec2& value);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 OffsetMin() const { return anchoredPosition - size * pivot; }
  Vec2 OffsetMax() const { return anchoredPosition + size * (Vec2(1.0f) - pivot); }
  // Move one corner; the other corner stays.
  void SetOffsetMin(const Vec2& value);
  void SetOffsetMax(const Vec2& value);

  // The rectangle in its parent's units ((0, 0) at the parent's lower left), unscaled.
  UiArea LocalRect() const;
  // The rectangle in screen pixels ((0, 0) at the bottom left of the screen); for a
  // rectangle seen at an angle (world canvases), the bounds of its corners.
  UiArea Rect() const;
  // A point of the rectangle (its units, (0, 0) at its lower left) in screen pixels.
  Vec2 ToScreen(const Vec2& localPoint) const;
  bool ContainsScreenPoint(const Vec2& screenPoint) const;

  // The nearest canvas above (or on) this object, or null.
  Canvas* GetCanvas() const;

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<UiRect>& t);
};

}  // namespace Vorn::Engine::Ui
