/*
 * Decides which part of an image its fill settings leave visible. Horizontal and vertical fills
 * reduce to a rectangle from FilledSpan, which IsFilledAt tests against; a radial fill is tested
 * by angle about the centre. CheckSettings replaces unusable values with defaults and reports each
 * one.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine::Ui {

void UiImage::SetFillAmount(float amount) {
  // NaN fails the comparison and so becomes 0 without reaching std::min.
  _fillAmount = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

UiImage::Span UiImage::FilledSpan() const {
  const float f = _fillAmount;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // An amount of 0.25 covers x from 0.75 to 1 with origin 1, and from 0 to 0.25 otherwise.
      return fillOrigin == 1 ? Span{Vec2(1.0f - f, 0.0f), Vec2(1.0f)} : Span{Vec2(0.0f), Vec2(f, 1.0f)};
    case FillMethod::Vertical:
      return fillOrigin == 1 ? Span{Vec2(0.0f, 1.0f - f), Vec2(1.0f)} : Span{Vec2(0.0f), Vec2(1.0f, f)};
    case FillMethod::Radial360: break;
  }
  // A radial fill has no such span, so the default, the whole rectangle, is returned.
  return {};
}

bool UiImage::IsFilledAt(const Vec2& normalized) const {
  if (normalized.x < 0.0f || normalized.x > 1.0f || normalized.y < 0.0f || normalized.y > 1.0f) return false;
  // Needed because spans include their edges: at amount 0 the empty span would still contain
  // points on its starting edge.
  if (_fillAmount <= 0.0f) return false;
  if (_fillAmount >= 1.0f) return true;
  if (fillMethod != FillMethod::Radial360) {
    const Span span = FilledSpan();
    return normalized.x >= span.min.x && normalized.x <= span.max.x && normalized.y >= span.min.y &&
           normalized.y <= span.max.y;
  }
  const Vec2 d = normalized - Vec2(0.5f);
  // The centre has no direction, so it counts as drawn for any amount above 0.
  if (d.x == 0.0f && d.y == 0.0f) return true;
  static constexpr float originDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  // fillOrigin is a public field that code can set to anything; the clamp keeps the index inside
  // the table.
  const float origin = originDegrees[std::clamp(fillOrigin, 0, 3)];
  const float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
  // With origin 2 (90 degrees), clockwise and amount 0.25, the middle of the right edge has angle
  // 0 and sweep 90, so it is just drawn. The middle of the left edge has angle 180 and sweep -90,
  // which becomes 270 and is not drawn.
  float sweep = fillClockwise ? origin - angle : angle - origin;
  sweep = std::fmod(sweep, 360.0f);
  // fmod keeps the sign of its input, so negative sweeps are moved into the range from 0 to 360.
  if (sweep < 0.0f) sweep += 360.0f;
  return sweep <= 360.0f * _fillAmount;
}

void UiImage::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  const auto method = static_cast<std::int32_t>(fillMethod);
  if (method < 0 || method > 2) {
    problems.push_back({"fillMethod", "unknown fill method " + std::to_string(method) +
                                          "; expected 0 (Horizontal), 1 (Vertical) or 2 (Radial360); "
                                          "Horizontal is kept"});
    fillMethod = FillMethod::Horizontal;
  }
  // Follows the method check, so the origin is judged by the method that was kept: an unknown
  // method with origin 3 ends as Horizontal with origin 0.
  const std::int32_t lastOrigin = fillMethod == FillMethod::Radial360 ? 3 : 1;
  if (fillOrigin < 0 || fillOrigin > lastOrigin) {
    problems.push_back({"fillOrigin", "fill origin " + std::to_string(fillOrigin) + " does not exist for this fill " +
                                          "method (0 to " + std::to_string(lastOrigin) + "); 0 is kept"});
    fillOrigin = 0;
  }
  // Unlike SetFillAmount, this does not clamp: -0.5, 1.5 and NaN all become 1.
  if (!(_fillAmount >= 0.0f && _fillAmount <= 1.0f)) {
    problems.push_back(
        {"_fillAmount", "a fill amount lies between 0 and 1, found " + std::to_string(_fillAmount) + "; 1 is kept"});
    _fillAmount = 1.0f;
  }
}

void UiImage::Reflect(Reflection::TypeBuilder<UiImage>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&UiImage::CheckSettings>());
  t.Field("sprite", &UiImage::sprite);
  t.Field("color", &UiImage::color);
  t.Field("takesPointer", &UiImage::takesPointer);
  t.Field("fillMethod", &UiImage::fillMethod);
  t.Field("fillOrigin", &UiImage::fillOrigin);
  t.Field("fillClockwise", &UiImage::fillClockwise);
  t.Field("_fillAmount", &UiImage::_fillAmount).Private().Stored();
}

}  // namespace Vorn::Engine::Ui
