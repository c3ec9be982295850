#pragma once
// Results of navigation queries: a path's corners and status, and a sampled or traced point.
// Plain values owned by the caller; NavigationWorld fills them and reuses their storage.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Math.h"

namespace Vorn::Engine {

namespace NavMeshAreas {
// Bit i selects area i.
inline constexpr std::int32_t AllAreas = -1;
inline constexpr std::int32_t Walkable = 1;  // area 0, the default of every source
}  // namespace NavMeshAreas

enum class NavMeshPathStatus : std::int32_t {
  PathComplete = 0,  // the last corner is the target
  PathPartial = 1,   // the target cannot be reached; the last corner is the closest reachable point
  PathInvalid = 2,   // no path: nothing computed yet, cleared, or the ends are off the mesh
};

class NavMeshPath {
 public:
  // Start, every turn, end; empty for an invalid path.
  const std::vector<Vec3>& Corners() const { return _corners; }
  std::size_t CornerCount() const { return _corners.size(); }
  NavMeshPathStatus Status() const { return _status; }
  // Empties the corners and makes the path invalid; the storage stays for the next query.
  void ClearCorners() {
    _corners.clear();
    _status = NavMeshPathStatus::PathInvalid;
  }

 private:
  friend class NavigationWorld;
  std::vector<Vec3> _corners;
  NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
};

struct NavMeshHit {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = std::numeric_limits<float>::infinity();
  // The area bit of the polygon found (1 << area); 0 when nothing was found.
  std::int32_t mask = 0;
  // SamplePosition, FindClosestEdge: a point was found. Raycast: the line was blocked.
  bool hit = false;
};

}  // namespace Vorn::Engine
