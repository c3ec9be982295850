/*
 * Turns a bar's value into its label by scaling it and rounding the product to a whole number.
 */
#include "core/protoelements/ProgressText.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace Vorn::Core::Packages::ProtoElements {

int RoundToInt(float value) {
  if (std::isnan(value)) return 0;
  // nearbyint follows the rounding mode, which is round-half-to-even unless someone changed it.
  const int previous = std::fegetround();
  if (previous != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (previous != FE_TONEAREST) std::fesetround(previous);
  // The limits are checked before the cast, because converting a double outside the range of int
  // is undefined.
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

std::string ProgressText(float value, float multiplier) {
  // With a multiplier of 100, 0.125 gives 12.5 and shows "12", while 0.375 gives 37.5 and shows
  // "38".
  const float product = value * multiplier;
  return std::to_string(RoundToInt(product));
}

}  // namespace Vorn::Core::Packages::ProtoElements
