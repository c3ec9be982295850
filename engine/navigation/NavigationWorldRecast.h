#pragma once
// The Recast and Detour objects behind a NavigationWorld and the helpers its source files
// share. Only the navigation world's own sources include this; callers see Detour through
// nothing but NavigationWorld's interface.

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine {

namespace NavigationDetail {

inline constexpr int VertsPerPoly = 6;
// Detour polygon flags have 16 bits; each distinct area of a mesh gets one of them.
inline constexpr int MaxDistinctAreas = 16;
static_assert(NavMeshSource::AreaCount == 32);

inline std::string Format(const Vec3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g, %g, %g)", v.x, v.y, v.z);
  return buffer;
}

inline std::string ForCaller(const Object* caller) {
  if (!caller) return {};
  if (auto* component = dynamic_cast<const Component*>(caller)) return " (for " + component->Describe() + ")";
  return " (for '" + caller->Name() + "')";
}

inline bool Finite(float f) {
  return std::isfinite(f);
}

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The voxel and tile layout of one mesh, fixed by a full build so that later area rebuilds
// produce tiles that fit their neighbours.
struct TileLayout {
  rcConfig cfg{};
  float origin[3] = {0, 0, 0};
  float tileWorld = 0;
  float border = 0;
};

}  // namespace NavigationDetail

// Everything gathered from the sources, in world space.
struct NavigationWorld::Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;  // builder area per triangle: 0 blocks, area index + 1 walks
  std::vector<float> triRects;       // xz bounds per triangle: minx, minz, maxx, maxz
  struct Volume {
    std::vector<float> verts;  // xz polygon, y unused
    float hmin, hmax;
    float rect[4];
  };
  std::vector<Volume> volumes;
  std::array<bool, NavMeshSource::AreaCount> usedAreas{};
  int walkableTriangles = 0;
  Vec3 bmin{FLT_MAX}, bmax{-FLT_MAX};

  void Grow(const Vec3& p) {
    bmin = glm::min(bmin, p);
    bmax = glm::max(bmax, p);
  }
};

struct NavigationWorld::Detour {
  NavigationDetail::RecastPtr<dtNavMesh> mesh;
  NavigationDetail::RecastPtr<dtNavMeshQuery> query;
  dtQueryFilter filter;
  std::array<std::uint16_t, NavMeshSource::AreaCount> areaFlags{};
  std::int32_t filterMask = 0;
  bool filterValid = false;
  std::vector<dtPolyRef> polys;
  std::vector<float> straight;
  std::vector<unsigned char> straightFlags;
  std::vector<dtPolyRef> straightRefs;
  Vec3 queryExtents{1, 2, 1};
};

struct NavigationWorld::Layout : NavigationDetail::TileLayout {
  NavBuildSettings settings;
};

}  // namespace Vorn::Engine
