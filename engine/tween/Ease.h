#pragma once
// Easing curves: map the linear progress of a tween (0 at the start, 1 at the end) to the
// progress of its value. Back and elastic overshoot outside 0..1 on purpose.

#include <optional>
#include <string_view>

namespace Vorn::Engine {

// Stored by name in content (see ToString/ParseEase); new curves go at the end.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress at `t`; `t` is clamped to 0..1 first, and every curve gives exactly 0
// at 0 and exactly 1 at 1.
float Evaluate(Ease ease, float t);

std::string_view ToString(Ease ease);
// The curve of that name ("OutQuad"), or nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace Vorn::Engine
