#pragma once
// An image drawn in its rectangle, filled in part: a fill amount of 0 draws nothing, 1 the
// whole image. Progress bars, timers and cool-downs drive the fill; the front end draws the
// drawn part that IsFilledAt describes.

#include <string>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine::Ui {

enum class FillMethod : std::int32_t {
  Horizontal = 0,  // origin 0: from the left, 1: from the right
  Vertical = 1,    // origin 0: from the bottom, 1: from the top
  Radial360 = 2,   // a sweep about the centre; origin 0: bottom, 1: right, 2: top, 3: left
};

class UiImage : public Component {
 public:
  // A sprite by name; the front end resolves it.
  std::string sprite;
  Color color{1, 1, 1, 1};
  // Whether the image takes the pointer.
  bool takesPointer = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  std::int32_t fillOrigin = 0;
  // Radial sweep direction.
  bool fillClockwise = true;

  float FillAmount() const { return _fillAmount; }
  // Clamped to [0, 1]; not a number counts as 0.
  void SetFillAmount(float amount);

  // Whether the point (fractions of the rectangle, (0, 0) at its lower left) is drawn.
  bool IsFilledAt(const Vec2& normalized) const;
  // The drawn part of a horizontal or vertical fill, as fractions of the rectangle.
  struct Span {
    Vec2 min{0};
    Vec2 max{1};
  };
  Span FilledSpan() const;

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<UiImage>& t);

 private:
  float _fillAmount = 1.0f;
};

}  // namespace Vorn::Engine::Ui
