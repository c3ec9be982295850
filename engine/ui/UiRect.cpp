/*
 * Turns anchors, pivot, position and size into a place within the parent and on the screen. Sizes
 * are found by climbing: LocalRect asks the space above for its size, which may ask the next one,
 * until an enabled root canvas or the screen answers. ToScreen climbs the same way, converting a
 * point into the parent's units at each level. Nothing is cached, so results follow changes at
 * once, but a query costs more the deeper the rectangle is nested.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Vorn::Engine::Ui {

namespace {

// A disabled or nested canvas does not count, so its object is laid out like any other rectangle.
const Canvas* RootCanvasOf(const SceneObject& object) {
  for (const Canvas* c : object.GetComponents<Canvas>()) {
    if (c->IsEnabled() && c->IsRoot()) return c;
  }
  return nullptr;
}

// The space a rectangle is laid out in: the nearest rectangle or root canvas above it, or
// the screen itself for a rectangle outside any canvas.
struct Space {
  // SpaceAbove sets at most one of these pointers; with none set, the default screen size applies.
  const UiRect* rect = nullptr;
  const Canvas* canvas = nullptr;
  const Application* app = nullptr;

  Vec2 Size() const {
    if (rect) return rect->Size();
    if (canvas) return canvas->Size();
    if (const UiSystem* ui = app ? UiSystem::Find(*app) : nullptr) return ui->ScreenSize();
    return Vec2(UiSystem::DefaultScreenWidth, UiSystem::DefaultScreenHeight);
  }
  Vec2 ToScreen(const Vec2& p) const {
    if (rect) return rect->ToScreen(p);
    if (canvas) return canvas->ToScreen(p);
    return p;
  }
};

// The canvas is tested before the rectangle because an object carrying both is placed by its
// canvas. Objects with neither are passed over, and their scale plays no part in the layout.
Space SpaceAbove(const SceneObject& object) {
  for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
    if (const Canvas* c = RootCanvasOf(*o)) return {nullptr, c, nullptr};
    if (const UiRect* r = o->GetComponent<UiRect>(); r && r->IsEnabled()) return {r, nullptr, nullptr};
  }
  return {nullptr, nullptr, object.App()};
}

bool Finite(const Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string Text(const Vec2& v) {
  auto number = [](float f) {
    std::string s = std::to_string(f);
    // Trims the fixed six decimals: "0.500000" becomes "0.5", and "100.000000" becomes "100." and
    // then loses its point. The point stops the trimming, so the zeros of 100 itself stay.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "(" + number(v.x) + ", " + number(v.y) + ")";
}

}  // namespace

UiArea UiRect::LocalRect() const {
  const SceneObject* owner = OwnerOrNull();
  if (owner) {
    // On the object of a root canvas the rectangle's own anchors and size are ignored.
    if (const Canvas* canvas = RootCanvasOf(*owner)) return {Vec2(0.0f), canvas->Size()};
  }
  const Vec2 parent =
      owner ? SpaceAbove(*owner).Size() : Vec2(UiSystem::DefaultScreenWidth, UiSystem::DefaultScreenHeight);
  // In a 400 by 200 parent, anchors (0, 0) and (1, 1) with size (-20, -20), a centred pivot and
  // position 0 give offsets of 10 and -10, so the rectangle runs from (10, 10) to (390, 190).
  return {anchorMin * parent + OffsetMin(), anchorMax * parent + OffsetMax()};
}

Vec2 UiRect::Size() const {
  return LocalRect().Size();
}

void UiRect::SetSize(const Vec2& value) {
  const SceneObject* owner = OwnerOrNull();
  const Vec2 parent =
      owner ? SpaceAbove(*owner).Size() : Vec2(UiSystem::DefaultScreenWidth, UiSystem::DefaultScreenHeight);
  // `size` holds only what goes beyond the anchors' span: a width of 300 in a parent 400 wide,
  // with anchors at 0 and 1, is stored as -100.
  size = value - (anchorMax - anchorMin) * parent;
}

void UiRect::SetOffsetMin(const Vec2& value) {
  // Read first, because it depends on the two fields changed below. With a centred pivot, position
  // 0 and size 100, moving the lower offset from -50 to -30 gives size 80 and position 10, and the
  // upper offset stays at 50.
  const Vec2 max = OffsetMax();
  size = max - value;
  anchoredPosition = value + size * pivot;
}

void UiRect::SetOffsetMax(const Vec2& value) {
  // Taken before `size` changes, since the lower offset depends on it.
  const Vec2 min = OffsetMin();
  size = value - min;
  anchoredPosition = min + size * pivot;
}

Vec2 UiRect::ToScreen(const Vec2& localPoint) const {
  const SceneObject* owner = OwnerOrNull();
  if (owner) {
    if (const Canvas* canvas = RootCanvasOf(*owner)) return canvas->ToScreen(localPoint);
  }
  const UiArea local = LocalRect();
  const Vec3& scale3 = GetTransform().LocalScale();
  const Vec2 scale(scale3.x, scale3.y);
  const Vec2 pivotPoint = pivot * local.Size();
  // Scaling moves points away from the pivot, which itself stays put. With size 100, a centred
  // pivot, scale 2 and a lower edge at 10, local 0 lands at -40, 50 at 60 and 100 at 160.
  const Vec2 inParent = local.min + pivotPoint + (localPoint - pivotPoint) * scale;
  return owner ? SpaceAbove(*owner).ToScreen(inParent) : inParent;
}

UiArea UiRect::Rect() const {
  const Vec2 s = Size();
  const Vec2 corners[4] = {ToScreen(Vec2(0.0f)), ToScreen(Vec2(s.x, 0.0f)), ToScreen(Vec2(0.0f, s.y)), ToScreen(s)};
  // Starts from a real corner, since starting from zero would stretch the bounds to the screen's
  // origin. All four corners are compared because a negative scale can swap lower and upper.
  UiArea area{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    area.min = glm::min(area.min, c);
    area.max = glm::max(area.max, c);
  }
  return area;
}

bool UiRect::ContainsScreenPoint(const Vec2& screenPoint) const {
  return Rect().Contains(screenPoint);
}

Canvas* UiRect::GetCanvas() const {
  // The canvas found need not be a root, so it can differ from the one that lays this rectangle
  // out.
  return OwnerOrNull() ? Owner().GetComponentInParent<Canvas>() : nullptr;
}

void UiRect::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  const Vec2 half(0.5f);
  auto finite = [&](const char* name, Vec2& value, const Vec2& fallback) {
    if (Finite(value)) return true;
    problems.push_back({name, std::string("every component must be a finite number; ") + Text(fallback) + " is kept"});
    value = fallback;
    return false;
  };
  // Finiteness comes first: comparisons with NaN are false, so the order and sign checks below
  // would let it through.
  finite("anchorMin", anchorMin, half);
  finite("anchorMax", anchorMax, half);
  finite("pivot", pivot, half);
  finite("anchoredPosition", anchoredPosition, Vec2(0.0f));
  finite("size", size, Vec2(100.0f));
  if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) {
    problems.push_back({"anchorMax", "the upper-right anchor " + Text(anchorMax) + " lies below or left of the " +
                                         "lower-left anchor " + Text(anchorMin) +
                                         "; both anchors are set to the centre"});
    // The anchors now coincide on both axes, so a negative size that was a valid inset before is
    // replaced below.
    anchorMin = anchorMax = half;
  }
  // Where the anchors meet, `size` is the whole size; a stretched axis may shrink below the
  // span (an inset), so only the resulting size can be wrong there, and that depends on the
  // parent.
  const bool fixedX = anchorMin.x == anchorMax.x;
  const bool fixedY = anchorMin.y == anchorMax.y;
  if ((fixedX && size.x < 0.0f) || (fixedY && size.y < 0.0f)) {
    problems.push_back(
        {"size", "a size must not be negative, found " + Text(size) + "; " + Text(Vec2(100.0f)) + " is kept"});
    // Both axes are reset even if only one was negative.
    size = Vec2(100.0f);
  }
}

void UiRect::Reflect(Reflection::TypeBuilder<UiRect>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&UiRect::CheckSettings>());
  t.Field("anchorMin", &UiRect::anchorMin);
  t.Field("anchorMax", &UiRect::anchorMax);
  t.Field("pivot", &UiRect::pivot);
  t.Field("anchoredPosition", &UiRect::anchoredPosition);
  t.Field("size", &UiRect::size);
}

}  // namespace Vorn::Engine::Ui
