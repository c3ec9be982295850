#pragma once
// The navigation service of one application: builds a tiled navigation mesh (Recast) from
// the enabled NavMeshSource components of the loaded scenes and answers queries on it
// (Detour). The level code calls Build() once its geometry is in place and again after it
// changes; characters query every step, so queries reuse the service's buffers. Main
// thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/navigation/NavPath.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace Vorn::Engine {

struct NavBuildSettings {
  // The agent the mesh is built for, in world units and degrees.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  // Voxel size: finer cells follow obstacles more closely and cost build time.
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Cells along a tile's side; a rebuild of a large world stays a set of small builds.
  int tileSize = 64;
  // Walkable islands smaller than this many square units are dropped.
  float minRegionArea = 1.0f;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
  // Half size of the box searched around each end of a path, a ray's start and an edge query.
  Vec3 queryExtents{1.0f, 2.0f, 1.0f};
  // Search budget of one path query.
  int maxSearchNodes = 4096;
  int maxPathPolygons = 1024;
  int maxCorners = 256;

  bool operator==(const NavBuildSettings&) const = default;
};

// What the last Build() made.
struct NavBuildReport {
  bool built = false;
  int sourceCount = 0;     // sources that went into the mesh
  int skippedSources = 0;  // sources refused with a warning
  int triangleCount = 0;   // input triangles, walkable and blocking
  int obstacleCount = 0;   // box obstacles
  int tileCount = 0;       // tiles holding polygons
  int polygonCount = 0;
  Bounds bounds;  // of the input geometry
};

class NavigationWorld final : public System {
 public:
  // The application's navigation service, added on first use.
  static NavigationWorld& Of(Application& app);

  explicit NavigationWorld(Application& app);
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  const NavBuildSettings& Settings() const { return _settings; }
  // Refuses (logs, returns false, keeps the old settings) values that cannot build a mesh.
  // New settings take effect at the next Build().
  bool SetSettings(const NavBuildSettings& settings);

  // Builds the mesh anew from the sources of every loaded scene and replaces the old one.
  // No walkable geometry: a warning, no mesh afterwards, false. A failed build keeps the
  // old mesh.
  bool Build();
  // Rebuilds only the tiles that `area` (world bounds; its height is ignored) touches, from
  // the sources as they are now: cheap enough to follow a moved part of the level, such as
  // a streamed chunk (pass its old and its new bounds). The layout of the last Build() is
  // kept; without a mesh, or after the settings changed, it builds everything instead.
  bool RebuildArea(const Bounds& area);
  // Drops the mesh; queries fail until the next Build().
  void Clear();
  bool HasMesh() const;
  const NavBuildReport& LastReport() const { return _report; }

  // Told after every change of the mesh: a Build() that replaced or dropped it, a
  // RebuildArea() that built tiles again, Clear(). Whatever keeps results of earlier
  // queries (a character's path) renews them here. Listeners run in the order they were
  // added, from the list as it stood when the change was announced; one that throws is
  // reported and the others still run.
  using ChangeListener = Delegate<const NavMeshChange&>;
  void AddChangeListener(ChangeListener listener) { _changeListeners.Add(std::move(listener)); }
  bool RemoveChangeListener(const ChangeListener& listener) { return _changeListeners.Remove(listener); }
  std::size_t ChangeListenerCount() const { return _changeListeners.Count(); }
  // Counts the changes announced so far.
  std::uint64_t ChangeCount() const { return _changeCount; }

  // Cost multiplier of walking over an area (default 1, at least 1 to keep paths optimal).
  bool SetAreaCost(int area, float cost);
  float AreaCost(int area) const;

  // --- queries. `caller` names the asking object in error lines. Bad input (no mesh, a
  // non-finite point, a negative distance) logs an error, returns false and leaves the
  // output untouched; a query that simply finds nothing returns false quietly.

  // The nearest mesh point within `maxDistance` of `point` over the areas of `areaMask`.
  bool NearestPoint(const Vec3& point, float maxDistance, std::int32_t areaMask, NavPoint& hit,
                    const Object* caller = nullptr);
  // A path between two points on (or within the built settings' queryExtents of) the mesh. True for
  // a complete or a partial path; false, with the path cleared and invalid, when either end
  // is off the mesh.
  bool FindPath(const Vec3& source, const Vec3& target, std::int32_t areaMask, NavPath& path,
                const Object* caller = nullptr);
  // Traces a straight walk over the mesh from `source` towards `target`. True when the
  // trace ran; hit.found then tells whether an edge blocked it, at hit.position.
  bool RayTest(const Vec3& source, const Vec3& target, std::int32_t areaMask, NavPoint& hit,
               const Object* caller = nullptr);
  // The nearest boundary of the mesh from `point`: its position, distance and the normal
  // pointing away from the boundary.
  bool DistanceToWall(const Vec3& point, std::int32_t areaMask, NavPoint& hit, const Object* caller = nullptr);

  // The Detour objects, for tools and benchmarks; null without a mesh.
  const dtNavMesh* DetourMesh() const;
  const dtNavMeshQuery* DetourQuery() const;
  // The Detour include flags that stand for `areaMask` on the current mesh.
  std::uint16_t IncludeFlags(std::int32_t areaMask) const;

 private:
  struct Detour;
  struct Geometry;
  struct Layout;
  enum class TileResult { Built, Empty, Failed };

  bool CheckReady(std::string_view method, const Object* caller) const;
  bool CheckPoint(std::string_view method, std::string_view what, const Vec3& p, const Object* caller) const;
  void Gather(Geometry& geometry);
  bool AssignAreaFlags(const Geometry& geometry, std::array<std::uint16_t, 32>& areaFlags) const;
  TileResult BuildTile(const Geometry& geometry, const Layout& layout, int tx, int tz,
                       const std::array<std::uint16_t, 32>& areaFlags, unsigned char*& data, int& dataSize,
                       int& polygons);
  void CountTiles();
  bool SetFilter(std::int32_t areaMask);
  int ClosestReachable(const float* target, int polyCount);
  void Announce(const NavMeshChange& change);
  void ClearMesh();

  Application* _app;
  NavBuildSettings _settings;
  NavBuildReport _report;
  std::unique_ptr<Detour> _detour;
  std::unique_ptr<Layout> _layout;
  std::array<float, 32> _areaCosts{};
  DelegateList<const NavMeshChange&> _changeListeners;
  std::uint64_t _changeCount = 0;
};

}  // namespace Vorn::Engine
