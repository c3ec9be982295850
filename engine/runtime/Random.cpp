#include "engine/runtime/Random.h"

#include <algorithm>
#include <cmath>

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

Vec2 Random::InsideUnitCircle() {
  // The square root of an even share of the radius spreads the points evenly over the area.
  const float angle = Range(0.0f, glm::two_pi<float>());
  const float radius = std::sqrt(Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vec3 Random::OnUnitSphere() {
  // An even height and an even angle about it give an even spread over the surface.
  const float y = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, glm::two_pi<float>());
  const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
  return {std::cos(angle) * ring, y, std::sin(angle) * ring};
}

}  // namespace Vorn::Engine
