#pragma once
// Results of navigation queries: a path's corners and status, and a sampled or traced point.
// Plain values owned by the caller; NavigationWorld fills them and reuses their storage.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/runtime/Math.h"

namespace Vorn::Engine {

namespace NavAreas {
// Bit i selects area i.
inline constexpr std::int32_t All = -1;
inline constexpr std::int32_t Ground = 1;  // area 0, the default of every source
}  // namespace NavAreas

enum class NavPathStatus : std::int32_t {
  Complete = 0,  // the last corner is the target
  Partial = 1,   // the target cannot be reached; the last corner is the closest reachable point
  Invalid = 2,   // no path: nothing computed yet, cleared, or the ends are off the mesh
};

class NavPath {
 public:
  // Start, every turn, end; empty for an invalid path.
  const std::vector<Vec3>& Corners() const { return _corners; }
  std::size_t CornerCount() const { return _corners.size(); }
  NavPathStatus Status() const { return _status; }
  // Empties the corners and makes the path invalid; the storage stays for the next query.
  void Clear() {
    _corners.clear();
    _status = NavPathStatus::Invalid;
  }

 private:
  friend class NavigationWorld;
  std::vector<Vec3> _corners;
  NavPathStatus _status = NavPathStatus::Invalid;
};

struct NavPoint {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = std::numeric_limits<float>::infinity();
  // The area bit of the polygon found (1 << area); 0 when nothing was found.
  std::int32_t mask = 0;
  // NearestPoint, DistanceToWall: a point was found. RayTest: the line was blocked.
  bool found = false;
};

}  // namespace Vorn::Engine
