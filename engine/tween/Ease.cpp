/*
 * Turns curves into text names and back through one table whose index is the enum's value, so both
 * directions agree.
 */
#include "engine/tween/Ease.h"

#include <array>

namespace Vorn::Engine {
namespace {

constexpr std::array<std::string_view, 19> Names = {
    "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",     "OutCubic",  "InOutCubic",
    "InSine",     "OutSine",      "InOutSine", "InBack",    "OutBack",     "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};
// This checks the count only: two names in the wrong order still compile, and both directions
// would then use the wrong name.
static_assert(Names.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1, "a name for every curve");

}  // namespace

std::string_view ToString(Ease ease) {
  const auto index = static_cast<std::size_t>(ease);
  return index < Names.size() ? Names[index] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (Names[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace Vorn::Engine
