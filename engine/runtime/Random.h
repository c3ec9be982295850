#pragma once
// The shared random generator. Seedable so that tests and replays repeat exactly;
// float ranges include both ends, integer ranges exclude the upper end.

#include <cstdint>
#include <random>

#include "engine/runtime/Math.h"

namespace Vorn::Engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) : _engine(seed) {}

  void Seed(std::uint64_t seed) { _engine.seed(seed); }

  // A float in [min, max]; min and max may come in either order.
  float Range(float min, float max);
  // An integer from min up to max, max itself excluded. With the bounds reversed (max < min)
  // max stays the excluded end: the result lies in (max, min]. Equal bounds give min.
  int Range(int min, int max);
  // A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // A point inside the unit disc (its edge included), evenly spread over its area.
  Vec2 InsideUnitCircle();
  // A point on the unit sphere, evenly spread over its surface.
  Vec3 OnUnitSphere();
  std::uint64_t Next() { return _engine(); }

  std::mt19937_64& Engine() { return _engine; }

 private:
  std::mt19937_64 _engine;
};

}  // namespace Vorn::Engine
