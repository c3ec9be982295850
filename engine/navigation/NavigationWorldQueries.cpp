// Queries on the built mesh (Detour): nearest point, path with its corners, a straight walk
// and the distance to the nearest boundary, each filtered by area mask.

#include <algorithm>
#include <cfloat>
#include <string>

#include <DetourNode.h>

#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavigationWorldRecast.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {

using namespace NavigationDetail;

// Turns a mask with one bit per area index into Detour's 16-bit polygon flags. A mask of 5
// combines the flags of areas 0 and 2; an area whose entry is 0 adds nothing.
std::uint16_t NavigationWorld::IncludeFlags(std::int32_t areaMask) const {
  std::uint16_t flags = 0;
  // Unsigned, so that bit 31 is an ordinary area bit and a mask of -1 selects all 32 areas.
  const auto mask = static_cast<std::uint32_t>(areaMask);
  for (std::size_t a = 0; a < _detour->areaFlags.size(); ++a) {
    if (mask & (1u << a)) flags = static_cast<std::uint16_t>(flags | _detour->areaFlags[a]);
  }
  return flags;
}

// The filter is kept between queries and recomputed only for another mask or when filterValid is
// false. Whatever changes areaFlags has to clear filterValid, or the same mask would go on using
// the old flags. A result of false means that no area in the mask has a flag, so a query could
// match nothing.
bool NavigationWorld::SetFilter(std::int32_t areaMask) {
  Detour& d = *_detour;
  if (!d.filterValid || d.filterMask != areaMask) {
    d.filter.setIncludeFlags(IncludeFlags(areaMask));
    d.filterMask = areaMask;
    d.filterValid = true;
  }
  return d.filter.getIncludeFlags() != 0;
}

bool NavigationWorld::CheckReady(std::string_view method, const Object* caller) const {
  if (_detour->mesh) return true;
  Log::Error("NavigationWorld." + std::string(method) + ForCaller(caller) +
             ": there is no navigation mesh; call NavigationWorld::Build() once the level geometry is loaded");
  return false;
}

bool NavigationWorld::CheckPoint(std::string_view method, std::string_view what, const Vec3& p,
                                 const Object* caller) const {
  if (Math::IsFinite(p)) return true;
  Log::Error("NavigationWorld." + std::string(method) + ForCaller(caller) + ": " + std::string(what) +
             " is not a finite point " + Format(p));
  return false;
}

// Searches a box around the point and then trims the result to a true distance, since the box's
// corners reach farther than maxDistance.
bool NavigationWorld::NearestPoint(const Vec3& point, float maxDistance, std::int32_t areaMask, NavPoint& hit,
                                   const Object* caller) {
  if (!CheckPoint("NearestPoint", "the point", point, caller)) return false;
  if (!(Finite(maxDistance) && maxDistance >= 0)) {
    Log::Error("NavigationWorld.NearestPoint" + ForCaller(caller) +
               ": maxDistance must be a finite value of 0 or more, got " + std::to_string(maxDistance));
    return false;
  }
  if (!CheckReady("NearestPoint", caller)) return false;
  // A bad argument or a missing mesh returns before this line and leaves hit as it was; a miss
  // after it leaves a default one.
  hit = {};
  if (!SetFilter(areaMask)) return false;
  Detour& d = *_detour;
  // Keeps the search box from collapsing at a maxDistance of 0. The distance test below still uses
  // the caller's value, so 0 accepts only a point exactly on the mesh.
  const float extent = std::max(maxDistance, 1e-3f);
  const float extents[3] = {extent, extent, extent};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a reference of 0 when the box holds no matching polygon, so both
  // are tested.
  if (dtStatusFailed(d.query->findNearestPoly(&point.x, extents, &d.filter, &ref, nearest)) || ref == 0) return false;
  const Vec3 found(nearest[0], nearest[1], nearest[2]);
  const float distance = glm::length(found - point);
  // With a maxDistance of 1, a point 0.9 away on each axis is inside the box but about 1.56 away,
  // and is refused.
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  d.mesh->getPolyArea(ref, &area);
  hit.position = found;
  // Straight up whatever the slope of the polygon.
  hit.normal = Math::Up;
  hit.distance = distance;
  hit.mask = static_cast<std::int32_t>(1u << area);
  hit.found = true;
  return true;
}

// Snaps both ends to the mesh, searches a corridor of polygons between them and pulls it tight
// into corners. A path that stops short of the target still returns true, with the status Partial;
// false means there is no path to follow.
bool NavigationWorld::FindPath(const Vec3& source, const Vec3& target, std::int32_t areaMask, NavPath& path,
                               const Object* caller) {
  if (!CheckPoint("FindPath", "the source", source, caller)) return false;
  if (!CheckPoint("FindPath", "the target", target, caller)) return false;
  if (!CheckReady("FindPath", caller)) return false;
  path.Clear();
  if (!SetFilter(areaMask)) return false;
  Detour& d = *_detour;
  // Detour reads three consecutive floats from here as half sizes of the search box. An end
  // farther from the mesh than that makes the query fail.
  const float* extents = &d.queryExtents.x;
  dtPolyRef startRef = 0, endRef = 0;
  float startPos[3], endPos[3];
  if (dtStatusFailed(d.query->findNearestPoly(&source.x, extents, &d.filter, &startRef, startPos)) || startRef == 0)
    return false;
  if (dtStatusFailed(d.query->findNearestPoly(&target.x, extents, &d.filter, &endRef, endPos)) || endRef == 0)
    return false;

  int polyCount = 0;
  const dtStatus found = d.query->findPath(startRef, endRef, startPos, endPos, &d.filter, d.polys.data(), &polyCount,
                                           static_cast<int>(d.polys.size()));
  if (dtStatusFailed(found) || polyCount == 0) return false;
  // The last polygon is compared as well, so a corridor that stops anywhere but at the target's
  // polygon counts as partial.
  bool partial = (found & DT_PARTIAL_RESULT) != 0 || d.polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
  // ClosestReachable reads the nodes that findPath just left in the query, so no other path search
  // may come between them. It rewrites d.polys, and endPos then has to move onto the new last
  // polygon.
  if (partial) {
    // End where the reachable part of the mesh comes closest to the target.
    polyCount = ClosestReachable(endPos, polyCount);
    float clamped[3];
    if (dtStatusSucceed(
            d.query->closestPointOnPoly(d.polys[static_cast<std::size_t>(polyCount - 1)], endPos, clamped, nullptr)))
      rcVcopy(endPos, clamped);
  }
  int cornerCount = 0;
  // The corner limit is the size of straightFlags; straight has to hold three floats for each of
  // those corners and straightRefs one reference.
  const dtStatus straight =
      d.query->findStraightPath(startPos, endPos, d.polys.data(), polyCount, d.straight.data(), d.straightFlags.data(),
                                d.straightRefs.data(), &cornerCount, static_cast<int>(d.straightFlags.size()));
  if (dtStatusFailed(straight) || cornerCount == 0) return false;
  // This bit comes with a successful status: the corners that fitted are kept, and the path is
  // marked as not reaching its end.
  if (straight & DT_BUFFER_TOO_SMALL) partial = true;

  path._corners.resize(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const float* p = &d.straight[static_cast<std::size_t>(i) * 3];
    path._corners[static_cast<std::size_t>(i)] = Vec3(p[0], p[1], p[2]);
  }
  path._status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

// Detour ends a partial search at the polygon whose entry point came closest to the target,
// which need not hold the closest reachable point: a polygon along the same edge may come
// closer. Every polygon the search reached is in its node pool with its way back to the
// start, so the closest one is picked from there and its corridor rebuilt.
int NavigationWorld::ClosestReachable(const float* target, int polyCount) {
  Detour& d = *_detour;
  const dtNodePool* pool = d.query->getNodePool();
  const dtNode* best = nullptr;
  float bestDistance = FLT_MAX;
  // Node indices start at 1, as 0 stands for no node.
  for (int i = 1; i <= pool->getNodeCount(); ++i) {
    const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
    if (!node || node->id == 0 || (node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) == 0) continue;
    float closest[3];
    // Gives the target's own x and z when it lies over the polygon, so such a polygon scores 0.
    if (dtStatusFailed(d.query->closestPointOnPolyBoundary(node->id, target, closest))) continue;
    // Distance on the ground plane only, left squared because it is just compared.
    const float dx = closest[0] - target[0], dz = closest[2] - target[2];
    const float distance = dx * dx + dz * dz;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = node;
    }
  }
  if (!best) return polyCount;
  int length = 0;
  // The parent index of the start node is 0, for which the pool returns null and the walk ends.
  for (const dtNode* n = best; n; n = pool->getNodeAtIdx(n->pidx)) ++length;
  // Too long for the buffer: Detour's own corridor is still in d.polys untouched, so its length is
  // returned.
  if (length > static_cast<int>(d.polys.size())) return polyCount;
  int i = length;
  // Parents lead from the end to the start, so the buffer is filled from the back. With a length
  // of 3, the best node goes to index 2 and the start to 0.
  for (const dtNode* n = best; n; n = pool->getNodeAtIdx(n->pidx)) d.polys[static_cast<std::size_t>(--i)] = n->id;
  return length;
}

// The result only says whether the walk could be made; hit.found says whether a boundary stopped
// it.
bool NavigationWorld::RayTest(const Vec3& source, const Vec3& target, std::int32_t areaMask, NavPoint& hit,
                              const Object* caller) {
  if (!CheckPoint("RayTest", "the source", source, caller)) return false;
  if (!CheckPoint("RayTest", "the target", target, caller)) return false;
  if (!CheckReady("RayTest", caller)) return false;
  hit = {};
  if (!SetFilter(areaMask)) return false;
  Detour& d = *_detour;
  dtPolyRef startRef = 0;
  float startPos[3];
  if (dtStatusFailed(d.query->findNearestPoly(&source.x, &d.queryExtents.x, &d.filter, &startRef, startPos)) ||
      startRef == 0)
    return false;
  float t = 0;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  if (dtStatusFailed(d.query->raycast(startRef, startPos, &target.x, &d.filter, &t, normal, d.polys.data(), &visited,
                                      static_cast<int>(d.polys.size()))))
    return false;
  const Vec3 start(startPos[0], startPos[1], startPos[2]);
  // Detour sets t to FLT_MAX when the walk reaches the target, and otherwise to the fraction of
  // the way covered.
  if (t == FLT_MAX) {
    hit.position = target;
    hit.found = false;
  } else {
    // Height is interpolated along the line too, not read from the mesh. From (0,0,0) towards
    // (10,0,0), a t of 0.25 stops at (2.5,0,0).
    hit.position = start + (target - start) * t;
    hit.normal = Vec3(normal[0], normal[1], normal[2]);
    hit.found = true;
  }
  // Measured from the snapped start, not from the source the caller passed.
  hit.distance = glm::length(hit.position - start);
  unsigned char area = 0;
  // The area is that of the last polygon walked over, or the start's when none was recorded.
  const dtPolyRef last = visited > 0 ? d.polys[static_cast<std::size_t>(visited - 1)] : startRef;
  d.mesh->getPolyArea(last, &area);
  hit.mask = static_cast<std::int32_t>(1u << area);
  return true;
}

// Distances start at the point snapped to the mesh. Edges towards polygons the mask leaves out
// count as walls as well.
bool NavigationWorld::DistanceToWall(const Vec3& point, std::int32_t areaMask, NavPoint& hit, const Object* caller) {
  if (!CheckPoint("DistanceToWall", "the point", point, caller)) return false;
  if (!CheckReady("DistanceToWall", caller)) return false;
  hit = {};
  if (!SetFilter(areaMask)) return false;
  Detour& d = *_detour;
  dtPolyRef ref = 0;
  float center[3];
  if (dtStatusFailed(d.query->findNearestPoly(&point.x, &d.queryExtents.x, &d.filter, &ref, center)) || ref == 0)
    return false;
  float distance = 0;
  float position[3], normal[3];
  // The search radius shrinks to the nearest wall found, so a large one costs little.
  if (dtStatusFailed(d.query->findDistanceToWall(ref, center, 1e4f, &d.filter, &distance, position, normal)))
    return false;
  unsigned char area = 0;
  d.mesh->getPolyArea(ref, &area);
  hit.position = Vec3(position[0], position[1], position[2]);
  hit.normal = Vec3(normal[0], normal[1], normal[2]);
  hit.distance = distance;
  // The area under the point, not the one at the wall.
  hit.mask = static_cast<std::int32_t>(1u << area);
  hit.found = true;
  return true;
}

}  // namespace Vorn::Engine
