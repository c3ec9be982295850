#pragma once
// Results of navigation queries: a path's corners and status, and a sampled or traced point.
// Plain values owned by the caller; NavigationWorld fills them and reuses their storage.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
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

// What a build changed, as the mesh's listeners hear it: all of the mesh (a full build, or
// the mesh dropped), or the tiles of one area (RebuildArea), whose bounds cover every tile
// that was built again.
struct NavMeshChange {
  bool whole = true;
  Bounds area;
  // Whether a mesh stands after the change.
  bool hasMesh = false;

  // Whether `point` lies in the changed part, `margin` around it included; heights are
  // ignored, as tiles reach from the bottom to the top of the world.
  bool Touches(const Vec3& point, float margin = 0.0f) const { return Crosses(point, point, margin); }
  // Whether the straight walk from `a` to `b` passes through the changed part (seen from
  // above, `margin` around it included).
  bool Crosses(const Vec3& a, const Vec3& b, float margin = 0.0f) const {
    if (whole) return true;
    const Vec3 lo = area.Min() - Vec3(margin), hi = area.Max() + Vec3(margin);
    // The share of the walk inside the box, narrowed axis by axis.
    float enter = 0.0f, leave = 1.0f;
    const float from[2] = {a.x, a.z}, step[2] = {b.x - a.x, b.z - a.z};
    const float low[2] = {lo.x, lo.z}, high[2] = {hi.x, hi.z};
    for (int axis = 0; axis < 2; ++axis) {
      if (step[axis] == 0.0f) {
        if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
        continue;
      }
      float t0 = (low[axis] - from[axis]) / step[axis];
      float t1 = (high[axis] - from[axis]) / step[axis];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    return true;
  }
};

}  // namespace Vorn::Engine
