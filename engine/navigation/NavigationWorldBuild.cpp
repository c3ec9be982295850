// Building the tiled mesh with Recast, whole or by area: the tile layout, one tile from the
// gathered geometry, and swapping the result in only once every tile has been built.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourNavMeshBuilder.h>

#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavigationWorldRecast.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {

using namespace NavigationDetail;

namespace {

// Routes the builder's own complaints into the engine log.
class BuildContext final : public rcContext {
 public:
  // `true` switches on both logging and timing in rcContext; the timers are then turned off, which
  // leaves just the log.
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    const std::string text = "Navigation mesh build: " + std::string(msg, static_cast<std::size_t>(std::max(len, 0)));
    if (category == RC_LOG_ERROR) {
      Log::Error(text);
    } else {
      Log::Warning(text);
    }
  }
};

// Converts world units into the whole cells Recast works in. Height and radius round up and climb
// rounds down, so rounding never lets an agent through where it doesn't fit. With the defaults, a
// radius of 0.5 over cells of 0.2 is 2.5, hence 3 cells; a climb of 0.4 over 0.1 is 4.
TileLayout MakeLayout(const NavBuildSettings& s, const float* origin) {
  TileLayout layout;
  rcConfig& cfg = layout.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // Region sizes count cells, so square units are divided by the area of one cell.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = std::max(cfg.minRegionArea, static_cast<int>(20.0f / (s.cellSize * s.cellSize)));
  cfg.maxVertsPerPoly = VertsPerPoly;
  cfg.tileSize = s.tileSize;
  // The margin lets a tile see its neighbours' geometry, so that erosion and regions agree along
  // the shared edge. A radius of 3 cells gives a border of 6, and a tile of 64 cells becomes a
  // grid 76 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  rcVcopy(layout.origin, origin);
  layout.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  layout.border = static_cast<float>(cfg.borderSize) * s.cellSize;
  return layout;
}

// Voxel tops round up to the next cell; with the grid's base a hair above a multiple of the
// cell height, ground at such a height (y = 0 above all) comes out where it is instead of
// one cell higher.
float GridBase(float minY, float cellHeight) {
  // For minY 0 and cells of 0.1 the base is -0.099. Ground at 0 then lies 0.99 cells up, rounds to
  // 1 and comes out at 0.001 instead of 0.1.
  return std::floor(minY / cellHeight) * cellHeight - cellHeight * 0.99f;
}

}  // namespace

// Runs the Recast pipeline for one tile and packs the result for Detour. It changes neither the
// mesh nor the layout, so a caller can give up after any tile. On Built the caller owns `data` and
// must hand it to a mesh or dtFree it; on Empty and Failed there is no data to use.
NavigationWorld::TileResult NavigationWorld::BuildTile(const Geometry& g, const Layout& layout, int tx, int tz,
                                                       const std::array<std::uint16_t, 32>& areaFlags,
                                                       unsigned char*& data, int& dataSize, int& polygons) {
  data = nullptr;
  dataSize = 0;
  polygons = 0;
  rcConfig cfg = layout.cfg;
  const NavBuildSettings& s = layout.settings;
  // The box is the tile plus its border on each side. With origin 0, tiles of 12.8 and a border of
  // 1.2, tile 1 spans 11.6 to 26.8, which is exactly the 76 cells of 0.2 in cfg.width.
  cfg.bmin[0] = layout.origin[0] + static_cast<float>(tx) * layout.tileWorld - layout.border;
  cfg.bmin[1] = GridBase(g.bmin.y, cfg.ch);
  cfg.bmin[2] = layout.origin[2] + static_cast<float>(tz) * layout.tileWorld - layout.border;
  cfg.bmax[0] = layout.origin[0] + static_cast<float>(tx + 1) * layout.tileWorld + layout.border;
  cfg.bmax[1] = g.bmax.y;
  cfg.bmax[2] = layout.origin[2] + static_cast<float>(tz + 1) * layout.tileWorld + layout.border;
  // A rect holds min x, min z, max x, max z; one that merely touches the box counts as
  // overlapping.
  auto overlaps = [&](const float* rect) {
    return rect[0] <= cfg.bmax[0] && rect[2] >= cfg.bmin[0] && rect[1] <= cfg.bmax[2] && rect[3] >= cfg.bmin[2];
  };
  const auto fail = [&](const char* step) {
    Log::Error(std::string("NavigationWorld.Build: ") + step + " failed for tile (" + std::to_string(tx) + ", " +
               std::to_string(tz) + "); the old navigation mesh is kept");
    return TileResult::Failed;
  };

  BuildContext ctx;
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("allocating the heightfield");
  // Blocking triangles are rasterized as well, since they take headroom from the ground below
  // them, but alone they cannot produce a polygon.
  bool anyWalkable = false;
  for (std::size_t t = 0; t < g.areas.size(); ++t) {
    if (!overlaps(&g.triRects[t * 4])) continue;
    const float* v0 = &g.verts[static_cast<std::size_t>(g.tris[t * 3]) * 3];
    const float* v1 = &g.verts[static_cast<std::size_t>(g.tris[t * 3 + 1]) * 3];
    const float* v2 = &g.verts[static_cast<std::size_t>(g.tris[t * 3 + 2]) * 3];
    if (!rcRasterizeTriangle(&ctx, v0, v1, v2, g.areas[t], *solid, cfg.walkableClimb)) return fail("rasterizing");
    anyWalkable = anyWalkable || g.areas[t] != RC_NULL_AREA;
  }
  if (!anyWalkable) return TileResult::Empty;
  // These filters must see the solid spans before compaction, which keeps walkable spans only. The
  // first lets agents step onto low obstacles, the other two take away ledges and places without
  // enough headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compacting the heightfield");
  // The compact field holds its own copy of what later steps need, so the solid one is freed early
  // to lower peak memory.
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  // Box obstacles are grown by the radius already, so they are marked after erosion.
  for (const Geometry::Volume& v : g.volumes) {
    if (!overlaps(v.rect)) continue;
    rcMarkConvexPolyArea(&ctx, v.verts.data(), static_cast<int>(v.verts.size() / 3), v.hmin, v.hmax, RC_NULL_AREA,
                         *chf);
  }
  // The region partitioning below floods outwards along these distances, so the field has to exist
  // first and has to follow every change to the walkable cells.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("partitioning into regions");
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("tracing contours");
  // Not a failure: erosion, obstacles or the minimum region size may have left nothing to stand
  // on.
  if (contours->nconts == 0) return TileResult::Empty;
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("building polygons");
  if (poly->npolys == 0) return TileResult::Empty;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("building the height detail");

  // Inside Recast an area is stored one higher, because 0 is RC_NULL_AREA. Area 0 arrives as 1 and
  // goes back to 0 here, which makes it the right index for the flag table and for Detour's area
  // costs.
  for (int i = 0; i < poly->npolys; ++i) {
    const int area = static_cast<int>(poly->areas[i]) - 1;
    poly->areas[i] = static_cast<unsigned char>(area);
    poly->flags[i] = areaFlags[static_cast<std::size_t>(area)];
  }
  dtNavMeshCreateParams create{};
  create.verts = poly->verts;
  create.vertCount = poly->nverts;
  create.polys = poly->polys;
  create.polyAreas = poly->areas;
  create.polyFlags = poly->flags;
  create.polyCount = poly->npolys;
  create.nvp = poly->nvp;
  create.detailMeshes = detail->meshes;
  create.detailVerts = detail->verts;
  create.detailVertsCount = detail->nverts;
  create.detailTris = detail->tris;
  create.detailTriCount = detail->ntris;
  // Detour takes these three in world units, unlike the cell counts in cfg.
  create.walkableHeight = s.agentHeight;
  create.walkableRadius = s.agentRadius;
  create.walkableClimb = s.maxClimb;
  create.tileX = tx;
  // Detour calls the second grid axis y; it runs along world z.
  create.tileY = tz;
  create.tileLayer = 0;
  rcVcopy(create.bmin, poly->bmin);
  rcVcopy(create.bmax, poly->bmax);
  create.cs = cfg.cs;
  create.ch = cfg.ch;
  create.buildBvTree = true;
  // Copies everything into one block from Detour's allocator, so the Recast meshes may be freed on
  // return.
  if (!dtCreateNavMeshData(&create, &data, &dataSize)) return fail("packing the tile");
  polygons = poly->npolys;
  return TileResult::Built;
}

// Gives each used area a flag bit of its own, since Detour filters polygons by 16 flag bits while
// there are 32 areas. Bits already in `areaFlags` are kept and only new areas get the lowest free
// one. Starting from an empty table, areas 0 and 5 receive 1 and 2.
bool NavigationWorld::AssignAreaFlags(const Geometry& g, std::array<std::uint16_t, 32>& areaFlags) const {
  std::uint16_t used = 0;
  for (std::uint16_t f : areaFlags) used = static_cast<std::uint16_t>(used | f);
  for (std::size_t a = 0; a < areaFlags.size(); ++a) {
    if (!g.usedAreas[a] || areaFlags[a] != 0) continue;
    int bit = 0;
    while (bit < MaxDistinctAreas && (used & (1u << bit))) ++bit;
    if (bit == MaxDistinctAreas) {
      Log::Error("NavigationWorld.Build: the sources use more than " + std::to_string(MaxDistinctAreas) +
                 " distinct areas; the old navigation mesh is kept");
      return false;
    }
    areaFlags[a] = static_cast<std::uint16_t>(1u << bit);
    used = static_cast<std::uint16_t>(used | areaFlags[a]);
  }
  return true;
}

// Recounts the whole mesh rather than adding up built tiles, so it is also right after a partial
// rebuild. The mesh has a fixed number of slots, and an unused one has no header.
void NavigationWorld::CountTiles() {
  _report.tileCount = 0;
  _report.polygonCount = 0;
  const dtNavMesh* mesh = _detour->mesh.get();
  for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    ++_report.tileCount;
    _report.polygonCount += tile->header->polyCount;
  }
}

// Builds the new mesh and query in locals and moves them into `_detour` at the end, so an early
// return on an error leaves the old mesh answering queries. Finding nothing walkable is different:
// it drops the old mesh.
bool NavigationWorld::Build() {
  _report = {};
  Geometry g;
  Gather(g);
  const NavBuildSettings& s = _settings;

  if (g.walkableTriangles == 0) {
    Clear();
    Log::Warning(
        "NavigationWorld.Build: no walkable geometry in the loaded scenes (" + std::to_string(_report.sourceCount) +
        " navigation sources used); there is no navigation mesh and every query fails until a build finds some");
    return false;
  }
  // A full build replaces every tile, so the bits are handed out afresh and areas no longer used
  // give theirs up.
  std::array<std::uint16_t, 32> areaFlags{};
  if (!AssignAreaFlags(g, areaFlags)) return false;

  _report.bounds = {(g.bmin + g.bmax) * 0.5f, (g.bmax - g.bmin) * 0.5f};
  const float bmin[3] = {g.bmin.x, g.bmin.y, g.bmin.z};
  const float bmax[3] = {g.bmax.x, g.bmax.y, g.bmax.z};
  auto layout = std::make_unique<Layout>();
  static_cast<TileLayout&>(*layout) = MakeLayout(s, bmin);
  layout->settings = s;
  int gridW = 0, gridH = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gridW, &gridH);
  // Rounds up so that a partly filled last tile counts: 130 cells with a tileSize of 64 give (130
  // + 63) / 64 = 3 tiles.
  const int tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
  const int tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);

  // Room for four times the tiles of this build, so area rebuilds can follow geometry
  // that moves beyond the first bounds (a streamed world).
  const unsigned tileCount = static_cast<unsigned>(tilesX) * static_cast<unsigned>(tilesZ);
  int tileBits = 0;
  while ((1u << tileBits) < tileCount) ++tileBits;
  if (tileBits > 14) {
    Log::Error(
        "NavigationWorld.Build: " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
        " tiles are more than one mesh can address; raise tileSize or cellSize. The old navigation mesh is kept");
    return false;
  }
  // Tile and polygon indices share 22 bits of a polygon reference, so more tiles mean fewer
  // polygons per tile. For 20 tiles the loop stops at 5 bits; 2 more make 7, which is 128 slots,
  // and leave 15 bits or 32768 polygons each. At the cap of 14 bits a tile can hold 256.
  tileBits = std::min(tileBits + 2, 14);
  const int polyBits = 22 - tileBits;

  RecastPtr<dtNavMesh> mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  params.tileWidth = layout->tileWorld;
  params.tileHeight = layout->tileWorld;
  params.maxTiles = static_cast<int>(1u << tileBits);
  params.maxPolys = 1 << polyBits;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    Log::Error("NavigationWorld.Build: the navigation mesh could not be set up; the old one is kept");
    return false;
  }

  int built = 0;
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      unsigned char* data = nullptr;
      int dataSize = 0, polygons = 0;
      const TileResult result = BuildTile(g, *layout, tx, tz, areaFlags, data, dataSize, polygons);
      if (result == TileResult::Failed) return false;
      if (result == TileResult::Empty) continue;
      // With DT_TILE_FREE_DATA the mesh owns the block once the tile is added; when adding fails,
      // the block is still ours to free.
      if (dtStatusFailed(mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        Log::Error("NavigationWorld.Build: adding tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                   ") failed; the old navigation mesh is kept");
        return false;
      }
      ++built;
    }
  }

  // There was walkable input, but no tile kept a polygon of it.
  if (built == 0) {
    Clear();
    Log::Warning("NavigationWorld.Build: the walkable geometry leaves no room for an agent of radius " +
                 std::to_string(s.agentRadius) + " and height " + std::to_string(s.agentHeight) +
                 "; there is no navigation mesh");
    return false;
  }

  // Bound to the new mesh while the old pair is still in place, so a failure here costs nothing.
  RecastPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), s.maxSearchNodes))) {
    Log::Error("NavigationWorld.Build: the query object could not be set up; the old navigation mesh is kept");
    return false;
  }

  Detour& d = *_detour;
  // The old query is released before the mesh it points to.
  d.query = std::move(query);
  d.mesh = std::move(mesh);
  d.areaFlags = areaFlags;
  // The cached filter was made from the previous flag bits, which may now stand for other areas.
  d.filterValid = false;
  // Result buffers get their full size now, so that queries need not allocate; `straight` holds
  // three floats per corner.
  d.polys.assign(static_cast<std::size_t>(s.maxPathPolygons), 0);
  d.straight.assign(static_cast<std::size_t>(s.maxCorners) * 3, 0.0f);
  d.straightFlags.assign(static_cast<std::size_t>(s.maxCorners), 0);
  d.straightRefs.assign(static_cast<std::size_t>(s.maxCorners), 0);
  d.queryExtents = s.queryExtents;
  for (int a = 0; a < NavMeshSource::AreaCount; ++a) d.filter.setAreaCost(a, _areaCosts[static_cast<std::size_t>(a)]);
  _layout = std::move(layout);
  // Reads `_detour->mesh`, so it has to follow the swap.
  CountTiles();
  _report.built = true;
  Log::Info("NavigationWorld.Build: " + std::to_string(_report.polygonCount) + " polygons in " +
            std::to_string(_report.tileCount) + " tiles from " + std::to_string(_report.sourceCount) + " sources (" +
            std::to_string(_report.triangleCount) + " triangles, " + std::to_string(_report.obstacleCount) +
            " box obstacles), bounds " + Format(g.bmin) + " to " + Format(g.bmax));
  // Comes last, so that listeners can query the finished mesh and read its report.
  Announce({true, {}, true});
  return true;
}

// Builds the touched tiles aside, then exchanges them in the live mesh. Cases the kept layout
// cannot serve fall back to Build(), which makes its own announcement.
bool NavigationWorld::RebuildArea(const Bounds& area) {
  if (!Math::IsFinite(area.center) || !Math::IsFinite(area.extents) || area.extents.x < 0 || area.extents.z < 0) {
    Log::Error("NavigationWorld.RebuildArea: the area " + Format(area.Min()) + " to " + Format(area.Max()) +
               " is not a valid box; nothing is rebuilt");
    return false;
  }
  if (!_detour->mesh || !_layout) {
    Log::Info("NavigationWorld.RebuildArea: there is no navigation mesh yet, so all of it is built");
    return Build();
  }
  const Layout& layout = *_layout;
  const NavBuildSettings& s = _settings;
  // New tiles must match the standing ones in cell size, agent and tile size, or their edges would
  // not join.
  if (!(s == layout.settings)) {
    Log::Info("NavigationWorld.RebuildArea: the settings changed since the last build, so all of the mesh is rebuilt");
    return Build();
  }

  // The counters are about to start over; a rebuild that fails puts this copy back, as the mesh it
  // describes still stands.
  const NavBuildReport previous = _report;
  _report = {};
  Geometry g;
  Gather(g);
  // Starts from the bits in use, because tiles outside the area keep polygons flagged with them.
  std::array<std::uint16_t, 32> areaFlags = _detour->areaFlags;
  if (!AssignAreaFlags(g, areaFlags)) {
    _report = previous;
    return false;
  }
  // Without walkable triangles every tile comes out empty, which removes the old ones; the area
  // itself supplies usable bounds for that.
  if (g.walkableTriangles == 0) {
    g.bmin = area.Min();
    g.bmax = area.Max();
  }

  // A tile's content reaches a border beyond its edges, so tiles that far around count too.
  const Vec3 lo = area.Min(), hi = area.Max();
  // Floors instead of truncating, as geometry may lie before the origin: with tiles of 12.8, a
  // coordinate 1 unit before it belongs to tile -1, not 0.
  auto tileAt = [&](float coordinate, int axis) {
    return std::floor((static_cast<double>(coordinate) - layout.origin[axis]) / layout.tileWorld);
  };
  const double fx0 = tileAt(lo.x - layout.border, 0), fx1 = tileAt(hi.x + layout.border, 0);
  const double fz0 = tileAt(lo.z - layout.border, 2), fz1 = tileAt(hi.z + layout.border, 2);
  dtNavMesh& mesh = *_detour->mesh;
  // Checked while the values are still doubles, so that a huge area cannot overflow the casts to
  // int below.
  if ((fx1 - fx0 + 1) * (fz1 - fz0 + 1) > mesh.getMaxTiles() || std::abs(fx0) > 1e6 || std::abs(fx1) > 1e6 ||
      std::abs(fz0) > 1e6 || std::abs(fz1) > 1e6) {
    _report = previous;
    Log::Info("NavigationWorld.RebuildArea: the area spans more tiles than the mesh holds, so all of it is rebuilt");
    return Build();
  }
  const int x0 = static_cast<int>(fx0), x1 = static_cast<int>(fx1);
  const int z0 = static_cast<int>(fz0), z1 = static_cast<int>(fz1);

  // An empty tile is listed too, with null data: its old version must go and nothing takes its
  // place.
  struct Pending {
    int tx, tz;
    unsigned char* data;
    int size;
  };
  std::vector<Pending> pending;
  // Frees the blocks no mesh has taken over; dtFree ignores null.
  auto release = [&]() {
    for (Pending& p : pending) dtFree(p.data);
  };
  for (int tz = z0; tz <= z1; ++tz) {
    for (int tx = x0; tx <= x1; ++tx) {
      Pending p{tx, tz, nullptr, 0};
      int polygons = 0;
      const TileResult result = BuildTile(g, layout, tx, tz, areaFlags, p.data, p.size, polygons);
      if (result == TileResult::Failed) {
        release();
        _report = previous;
        return false;
      }
      pending.push_back(p);
    }
  }
  // Every tile built: only now does the mesh change.
  for (Pending& p : pending) {
    // All old tiles go before the first new one is added, because a grid position must be vacant
    // and the freed slots are needed again.
    if (const dtTileRef old = mesh.getTileRefAt(p.tx, p.tz, 0)) mesh.removeTile(old, nullptr, nullptr);
  }
  bool full = false;
  for (Pending& p : pending) {
    if (!p.data) continue;
    // A tile that doesn't fit keeps its pointer, so release() below frees it; those added are set
    // to null because the mesh owns them now.
    if (dtStatusFailed(mesh.addTile(p.data, p.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      full = true;
      continue;
    }
    p.data = nullptr;
  }
  release();
  _detour->areaFlags = areaFlags;
  _detour->filterValid = false;
  // Some tiles are missing at this point, so a full build with a layout fitted to the current
  // geometry takes over.
  if (full) {
    Log::Info("NavigationWorld.RebuildArea: the geometry moved beyond the room of the mesh, so all of it is rebuilt");
    return Build();
  }
  CountTiles();
  _report.bounds = {(g.bmin + g.bmax) * 0.5f, (g.bmax - g.bmin) * 0.5f};
  _report.built = true;
  // The last polygons of the mesh were in this area; Clear() drops the empty mesh and announces
  // that.
  if (_report.tileCount == 0) {
    Clear();
    Log::Warning("NavigationWorld.RebuildArea: no walkable geometry is left; there is no navigation mesh");
    return false;
  }
  // The tiles built again, from the bottom to the top of the world.
  const Vec3 tilesMin(layout.origin[0] + static_cast<float>(x0) * layout.tileWorld, g.bmin.y,
                      layout.origin[2] + static_cast<float>(z0) * layout.tileWorld);
  // The far edge of the last tile is the near edge of the next, hence the + 1: tiles 1 to 2 of
  // 12.8 from origin 0 cover 12.8 to 38.4.
  const Vec3 tilesMax(layout.origin[0] + static_cast<float>(x1 + 1) * layout.tileWorld, g.bmax.y,
                      layout.origin[2] + static_cast<float>(z1 + 1) * layout.tileWorld);
  Announce({false, {(tilesMin + tilesMax) * 0.5f, (tilesMax - tilesMin) * 0.5f}, true});
  return true;
}

}  // namespace Vorn::Engine
