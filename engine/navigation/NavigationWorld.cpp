// The navigation service itself: creation, build settings, area costs and dropping the
// mesh. Gathering the sources, building tiles and the queries have their own files.

#include "engine/navigation/NavigationWorld.h"

#include <exception>
#include <string>

#include "engine/navigation/NavigationWorldRecast.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {

using namespace NavigationDetail;

// Looks the system up before adding it, so repeated calls for one application return the same
// instance.
NavigationWorld& NavigationWorld::Of(Application& app) {
  if (auto* world = app.GetSystem<NavigationWorld>()) return *world;
  return app.AddSystem<NavigationWorld>(app);
}

// The header zero-initializes the costs, and SetAreaCost accepts nothing below 1, so every area
// starts at the neutral 1 here.
NavigationWorld::NavigationWorld(Application& app) : _app(&app), _detour(std::make_unique<Detour>()) {
  _areaCosts.fill(1.0f);
}

// Defined here rather than in the header because the unique_ptr members need the complete Detour
// and Layout types to destroy them.
NavigationWorld::~NavigationWorld() = default;

// Runs every check in turn, but each one tests `problem.empty()` first, so the log names only the
// first bad value. `_settings` is assigned once all checks have passed, never in part.
bool NavigationWorld::SetSettings(const NavBuildSettings& s) {
  std::string problem;
  auto positive = [&](float v, const char* name) {
    if (problem.empty() && !(Finite(v) && v > 0))
      problem = std::string(name) + " must be a finite value above 0, got " + std::to_string(v);
  };
  auto nonNegative = [&](float v, const char* name) {
    if (problem.empty() && !(Finite(v) && v >= 0))
      problem = std::string(name) + " must be a finite value of 0 or more, got " + std::to_string(v);
  };
  nonNegative(s.agentRadius, "agentRadius");
  positive(s.agentHeight, "agentHeight");
  nonNegative(s.maxClimb, "maxClimb");
  positive(s.cellSize, "cellSize");
  positive(s.cellHeight, "cellHeight");
  nonNegative(s.minRegionArea, "minRegionArea");
  nonNegative(s.maxEdgeLength, "maxEdgeLength");
  positive(s.maxSimplificationError, "maxSimplificationError");
  positive(s.queryExtents.x, "queryExtents.x");
  positive(s.queryExtents.y, "queryExtents.y");
  positive(s.queryExtents.z, "queryExtents.z");
  // Written as a negated "is good" test so that NaN, for which every comparison is false, is
  // refused too.
  if (problem.empty() && !(Finite(s.maxSlope) && s.maxSlope >= 0 && s.maxSlope < 90))
    problem = "maxSlope must lie in [0, 90) degrees, got " + std::to_string(s.maxSlope);
  if (problem.empty() && (s.tileSize < 16 || s.tileSize > 1024))
    problem = "tileSize must lie in [16, 1024] cells, got " + std::to_string(s.tileSize);
  if (problem.empty() && (s.maxSearchNodes < 16 || s.maxSearchNodes > 65535))
    problem = "maxSearchNodes must lie in [16, 65535], got " + std::to_string(s.maxSearchNodes);
  if (problem.empty() && (s.maxPathPolygons < 1 || s.maxCorners < 2))
    problem = "maxPathPolygons must be 1 or more and maxCorners 2 or more";
  if (!problem.empty()) {
    Log::Error("NavigationWorld.SetSettings: " + problem + "; the settings are unchanged");
    return false;
  }
  _settings = s;
  return true;
}

bool NavigationWorld::HasMesh() const {
  return _detour->mesh != nullptr;
}

const dtNavMesh* NavigationWorld::DetourMesh() const {
  return _detour->mesh.get();
}
const dtNavMeshQuery* NavigationWorld::DetourQuery() const {
  return _detour->query.get();
}

void NavigationWorld::Clear() {
  // Read before ClearMesh, which resets the pointer HasMesh looks at; clearing an absent mesh
  // tells the listeners nothing.
  const bool had = HasMesh();
  ClearMesh();
  if (had) Announce({true, {}, false});
}

// Drops the mesh without announcing it. The query goes first because a Detour query keeps a raw
// pointer to its mesh. The area costs stay for the next build.
void NavigationWorld::ClearMesh() {
  _layout.reset();
  _detour->query.reset();
  _detour->mesh.reset();
  _detour->areaFlags.fill(0);
  _detour->filterValid = false;
}

void NavigationWorld::Announce(const NavMeshChange& change) {
  // Counted before the listeners run, so one that reads ChangeCount() already sees this change
  // included.
  ++_changeCount;
  _changeListeners.InvokeIsolated(
      [](const void*, const ChangeListener&, std::size_t index) {
        try {
          // Rethrows the exception being handled, which is how its type and message are recovered
          // here.
          throw;
        } catch (const std::exception& e) {
          Log::Error("NavigationWorld: listener " + std::to_string(index) + " of the mesh changes failed: " + e.what());
        }
      },
      this, change);
}

// Stores the cost twice: in `_areaCosts`, from which Build() refills the filter, and in the live
// filter, so that queries use it without a rebuild.
bool NavigationWorld::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= NavMeshSource::AreaCount) {
    Log::Error("NavigationWorld.SetAreaCost: area " + std::to_string(area) + " is outside 0..31");
    return false;
  }
  if (!Finite(cost) || cost < 1.0f) {
    Log::Error("NavigationWorld.SetAreaCost: the cost of area " + std::to_string(area) +
               " must be a finite value of 1 or more, got " + std::to_string(cost));
    return false;
  }
  _areaCosts[static_cast<std::size_t>(area)] = cost;
  _detour->filter.setAreaCost(area, cost);
  return true;
}

// An index out of range gives 0, which no valid area can have as its cost.
float NavigationWorld::AreaCost(int area) const {
  return area >= 0 && area < NavMeshSource::AreaCount ? _areaCosts[static_cast<std::size_t>(area)] : 0.0f;
}

}  // namespace Vorn::Engine
