#pragma once
// The numbers a numeric setting accepts, declared beside the field in its type's Reflect:
//
//   t.Field("fieldOfView", &Camera::fieldOfView).Above(0).Below(180);
//   t.Field("volume", &AudioSource::volume).Range(0, 1);
//   t.Parameter("DelayTime", &Delay::DelayTime).AtLeast(0);
//
// The registry only keeps it; the one reader of fields (engine/json) refuses a value outside
// it, naming the JSON path and the range, and the field keeps what it held. On a vector the
// range holds for every component, on a list for every element. NaN is never in a range.

#include <limits>
#include <string>

#include "engine/reflection/Registry.h"

namespace Vorn::Engine::Reflection {

struct ValueRange final : Attribute {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minIncluded = true;
  bool maxIncluded = true;

  bool Accepts(double value) const {
    if (!(minIncluded ? value >= min : value > min)) return false;
    return maxIncluded ? value <= max : value < max;
  }
  // The range in words: "0 or more", "more than 0", "from 0 to 1", "more than 0 and less
  // than 180", "at most 5".
  std::string Text() const;
};

// Whether a field of this kind can carry a range: numbers, vectors of them, and lists of those.
bool CanHaveRange(const ValueType& type);

}  // namespace Vorn::Engine::Reflection
