#include "engine/runtime/Random.h"

#include <algorithm>

namespace Vorn::Engine {

float Random::Range(float min, float max) {
  if (min > max) std::swap(min, max);
  // 24 random bits over [0, 2^24] inclusive so that max itself can come out.
  const auto bits = static_cast<std::uint32_t>(_engine() % ((1u << 24) + 1));
  const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
  return std::clamp(min + (max - min) * t, min, max);
}

int Random::Range(int min, int max) {
  if (max == min) return min;
  if (max < min) {
    std::uniform_int_distribution<int> dist(max + 1, min);
    return dist(_engine);
  }
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(_engine);
}

}  // namespace Vorn::Engine
