#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <Recast.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/navigation/NavMeshSource.h"

namespace Vorn::Engine {

namespace {

constexpr int VertsPerPoly = 6;
// Detour polygon flags have 16 bits; each distinct area of a mesh gets one of them.
constexpr int MaxDistinctAreas = 16;
static_assert(NavMeshSource::AreaCount == 32);

std::string Format(const Vec3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g, %g, %g)", v.x, v.y, v.z);
  return buffer;
}

std::string ForCaller(const Object* caller) {
  if (!caller) return {};
  if (auto* component = dynamic_cast<const Component*>(caller)) return " (for " + component->Describe() + ")";
  return " (for '" + caller->Name() + "')";
}

bool Finite(float f) {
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

// Routes the builder's own complaints into the engine log.
class BuildContext final : public rcContext {
 public:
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

// The eight corners of a box of the given centre and size in local space.
std::array<Vec3, 8> BoxCorners(const Vec3& center, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  return {center + Vec3(-h.x, -h.y, -h.z), center + Vec3(h.x, -h.y, -h.z), center + Vec3(h.x, h.y, -h.z),
          center + Vec3(-h.x, h.y, -h.z),  center + Vec3(-h.x, -h.y, h.z), center + Vec3(h.x, -h.y, h.z),
          center + Vec3(h.x, h.y, h.z),    center + Vec3(-h.x, h.y, h.z)};
}

// The same outward winding as Mesh::Box.
constexpr std::array<std::int32_t, 36> BoxTriangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                                       3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull on the xz plane, counter-clockwise (x right, z up).
std::vector<Vec2> Hull(std::vector<Vec2> points) {
  std::sort(points.begin(), points.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  for (const Vec2& p : points) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Grows a counter-clockwise convex polygon by `offset`. Right or obtuse corners keep their
// point (so a box's corners move out by the offset along both sides), sharper ones are
// bevelled so the growth stays bounded.
std::vector<Vec2> Inflate(const std::vector<Vec2>& poly, float offset) {
  const std::size_t n = poly.size();
  std::vector<Vec2> out;
  out.reserve(n * 2);
  auto normal = [&](std::size_t i) {
    const Vec2 e = poly[(i + 1) % n] - poly[i];
    return glm::normalize(Vec2(e.y, -e.x));  // outward for counter-clockwise order
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 n0 = normal((i + n - 1) % n);
    const Vec2 n1 = normal(i);
    const float d = glm::dot(n0, n1);
    if (d >= -Math::Epsilon) {
      out.push_back(poly[i] + (n0 + n1) * (offset / (1.0f + d)));
    } else {
      out.push_back(poly[i] + n0 * offset);
      out.push_back(poly[i] + n1 * offset);
    }
  }
  return out;
}

}  // namespace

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
  RecastPtr<dtNavMesh> mesh;
  RecastPtr<dtNavMeshQuery> query;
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

NavigationWorld& NavigationWorld::Of(Application& app) {
  if (auto* world = app.GetSystem<NavigationWorld>()) return *world;
  return app.AddSystem<NavigationWorld>(app);
}

NavigationWorld::NavigationWorld(Application& app) : _app(&app), _detour(std::make_unique<Detour>()) {
  _areaCosts.fill(1.0f);
}

NavigationWorld::~NavigationWorld() = default;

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
  _layout.reset();
  _detour->query.reset();
  _detour->mesh.reset();
  _detour->areaFlags.fill(0);
  _detour->filterValid = false;
}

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

float NavigationWorld::AreaCost(int area) const {
  return area >= 0 && area < NavMeshSource::AreaCount ? _areaCosts[static_cast<std::size_t>(area)] : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Building

void NavigationWorld::Gather(Geometry& g) {
  const float cosSlope = std::cos(glm::radians(_settings.maxSlope));
  for (std::size_t s = 0; s < _app->SceneCount(); ++s) {
    for (SceneObject* object : _app->SceneAt(s).AllObjects()) {
      if (!object->ActiveInHierarchy()) continue;
      for (NavMeshSource* source : object->GetComponents<NavMeshSource>()) {
        if (!source->IsActiveAndEnabled()) continue;
        auto skip = [&](const std::string& why) {
          Log::Warning("NavigationWorld.Build: " + source->Describe() + " is left out: " + why);
          ++_report.skippedSources;
        };
        if (source->walkable && (source->area < 0 || source->area >= NavMeshSource::AreaCount)) {
          skip("area " + std::to_string(source->area) + " is outside 0..31");
          continue;
        }
        const Mat4 world = object->GetTransform().LocalToWorldMatrix();
        bool finite = true;
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) finite = finite && Finite(world[c][r]);
        if (!finite) {
          skip("its world transform is not finite");
          continue;
        }
        const unsigned char walkArea = static_cast<unsigned char>(source->area + 1);

        // Local vertices and triangles of the source.
        std::vector<Vec3> local;
        const std::int32_t* indices = nullptr;
        std::size_t indexCount = 0;
        std::array<Vec3, 8> corners{};
        if (source->shape == NavMeshSourceShape::Box) {
          if (!Math::IsFinite(source->size) || !Math::IsFinite(source->center) || source->size.x < 0 ||
              source->size.y < 0 || source->size.z < 0) {
            skip("its box size " + Format(source->size) + " or centre " + Format(source->center) + " is invalid");
            continue;
          }
          corners = BoxCorners(source->center, source->size);
          if (!source->walkable) {
            Geometry::Volume volume;
            std::vector<Vec2> footprint;
            float ymin = FLT_MAX, ymax = -FLT_MAX;
            for (const Vec3& c : corners) {
              const Vec3 w = Vec3(world * Vec4(c, 1));
              footprint.emplace_back(w.x, w.z);
              ymin = std::min(ymin, w.y);
              ymax = std::max(ymax, w.y);
              g.Grow(w);
            }
            std::vector<Vec2> hull = Hull(std::move(footprint));
            if (hull.size() < 3) {
              skip("its box has no footprint on the ground");
              continue;
            }
            hull = Inflate(hull, _settings.agentRadius);
            volume.rect[0] = volume.rect[1] = FLT_MAX;
            volume.rect[2] = volume.rect[3] = -FLT_MAX;
            for (const Vec2& p : hull) {
              volume.verts.insert(volume.verts.end(), {p.x, ymin, p.y});
              volume.rect[0] = std::min(volume.rect[0], p.x);
              volume.rect[1] = std::min(volume.rect[1], p.y);
              volume.rect[2] = std::max(volume.rect[2], p.x);
              volume.rect[3] = std::max(volume.rect[3], p.y);
            }
            // Ground up to an agent's height below the box is under it as well.
            volume.hmin = ymin - _settings.agentHeight;
            volume.hmax = ymax;
            g.volumes.push_back(std::move(volume));
            ++_report.obstacleCount;
            ++_report.sourceCount;
            continue;
          }
          local.assign(corners.begin(), corners.end());
          indices = BoxTriangles.data();
          indexCount = BoxTriangles.size();
        } else {
          const Mesh* mesh = source->mesh.Get();
          if (!mesh) {
            skip("its mesh is not set");
            continue;
          }
          if (!mesh->IsValid() || mesh->triangles.empty()) {
            skip("its mesh '" + mesh->Name() + "' has no valid triangles");
            continue;
          }
          local = mesh->vertices;
          indices = mesh->triangles.data();
          indexCount = mesh->triangles.size();
        }

        const int base = static_cast<int>(g.verts.size() / 3);
        for (const Vec3& v : local) {
          const Vec3 w = Vec3(world * Vec4(v, 1));
          if (!Math::IsFinite(w)) finite = false;
          g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
          g.Grow(w);
        }
        if (!finite) {
          g.verts.resize(static_cast<std::size_t>(base) * 3);
          skip("it has vertices that are not finite");
          continue;
        }
        for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
          const int i0 = base + indices[t], i1 = base + indices[t + 1], i2 = base + indices[t + 2];
          auto vertex = [&](int i) {
            const float* v = &g.verts[static_cast<std::size_t>(i) * 3];
            return Vec3(v[0], v[1], v[2]);
          };
          const Vec3 a = vertex(i0), b = vertex(i1), c = vertex(i2);
          const Vec3 n = glm::cross(b - a, c - a);
          const float length = glm::length(n);
          unsigned char area = RC_NULL_AREA;
          if (source->walkable && length > 0 && n.y / length > cosSlope) {
            area = walkArea;
            ++g.walkableTriangles;
          }
          g.tris.insert(g.tris.end(), {i0, i1, i2});
          g.areas.push_back(area);
          g.triRects.insert(g.triRects.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                               std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
          if (area != RC_NULL_AREA) g.usedAreas[static_cast<std::size_t>(source->area)] = true;
        }
        ++_report.sourceCount;
      }
    }
  }
  _report.triangleCount = static_cast<int>(g.areas.size());
}

namespace {

// The voxel and tile layout of one mesh, fixed by a full build so that later area rebuilds
// produce tiles that fit their neighbours.
struct TileLayout {
  rcConfig cfg{};
  float origin[3] = {0, 0, 0};
  float tileWorld = 0;
  float border = 0;
};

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
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = std::max(cfg.minRegionArea, static_cast<int>(20.0f / (s.cellSize * s.cellSize)));
  cfg.maxVertsPerPoly = VertsPerPoly;
  cfg.tileSize = s.tileSize;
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
  return std::floor(minY / cellHeight) * cellHeight - cellHeight * 0.99f;
}

}  // namespace

struct NavigationWorld::Layout : TileLayout {
  NavBuildSettings settings;
};

NavigationWorld::TileResult NavigationWorld::BuildTile(const Geometry& g, const Layout& layout, int tx, int tz,
                                                       const std::array<std::uint16_t, 32>& areaFlags,
                                                       unsigned char*& data, int& dataSize, int& polygons) {
  data = nullptr;
  dataSize = 0;
  polygons = 0;
  rcConfig cfg = layout.cfg;
  const NavBuildSettings& s = layout.settings;
  cfg.bmin[0] = layout.origin[0] + static_cast<float>(tx) * layout.tileWorld - layout.border;
  cfg.bmin[1] = GridBase(g.bmin.y, cfg.ch);
  cfg.bmin[2] = layout.origin[2] + static_cast<float>(tz) * layout.tileWorld - layout.border;
  cfg.bmax[0] = layout.origin[0] + static_cast<float>(tx + 1) * layout.tileWorld + layout.border;
  cfg.bmax[1] = g.bmax.y;
  cfg.bmax[2] = layout.origin[2] + static_cast<float>(tz + 1) * layout.tileWorld + layout.border;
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
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compacting the heightfield");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  // Box obstacles are grown by the radius already, so they are marked after erosion.
  for (const Geometry::Volume& v : g.volumes) {
    if (!overlaps(v.rect)) continue;
    rcMarkConvexPolyArea(&ctx, v.verts.data(), static_cast<int>(v.verts.size() / 3), v.hmin, v.hmax, RC_NULL_AREA,
                         *chf);
  }
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("partitioning into regions");
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("tracing contours");
  if (contours->nconts == 0) return TileResult::Empty;
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("building polygons");
  if (poly->npolys == 0) return TileResult::Empty;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("building the height detail");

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
  create.walkableHeight = s.agentHeight;
  create.walkableRadius = s.agentRadius;
  create.walkableClimb = s.maxClimb;
  create.tileX = tx;
  create.tileY = tz;
  create.tileLayer = 0;
  rcVcopy(create.bmin, poly->bmin);
  rcVcopy(create.bmax, poly->bmax);
  create.cs = cfg.cs;
  create.ch = cfg.ch;
  create.buildBvTree = true;
  if (!dtCreateNavMeshData(&create, &data, &dataSize)) return fail("packing the tile");
  polygons = poly->npolys;
  return TileResult::Built;
}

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
      if (dtStatusFailed(mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        Log::Error("NavigationWorld.Build: adding tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                   ") failed; the old navigation mesh is kept");
        return false;
      }
      ++built;
    }
  }

  if (built == 0) {
    Clear();
    Log::Warning("NavigationWorld.Build: the walkable geometry leaves no room for an agent of radius " +
                 std::to_string(s.agentRadius) + " and height " + std::to_string(s.agentHeight) +
                 "; there is no navigation mesh");
    return false;
  }

  RecastPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), s.maxSearchNodes))) {
    Log::Error("NavigationWorld.Build: the query object could not be set up; the old navigation mesh is kept");
    return false;
  }

  Detour& d = *_detour;
  d.query = std::move(query);
  d.mesh = std::move(mesh);
  d.areaFlags = areaFlags;
  d.filterValid = false;
  d.polys.assign(static_cast<std::size_t>(s.maxPathPolygons), 0);
  d.straight.assign(static_cast<std::size_t>(s.maxCorners) * 3, 0.0f);
  d.straightFlags.assign(static_cast<std::size_t>(s.maxCorners), 0);
  d.straightRefs.assign(static_cast<std::size_t>(s.maxCorners), 0);
  d.queryExtents = s.queryExtents;
  for (int a = 0; a < NavMeshSource::AreaCount; ++a) d.filter.setAreaCost(a, _areaCosts[static_cast<std::size_t>(a)]);
  _layout = std::move(layout);
  CountTiles();
  _report.built = true;
  Log::Info("NavigationWorld.Build: " + std::to_string(_report.polygonCount) + " polygons in " +
            std::to_string(_report.tileCount) + " tiles from " + std::to_string(_report.sourceCount) + " sources (" +
            std::to_string(_report.triangleCount) + " triangles, " + std::to_string(_report.obstacleCount) +
            " box obstacles), bounds " + Format(g.bmin) + " to " + Format(g.bmax));
  return true;
}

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
  if (!(s == layout.settings)) {
    Log::Info("NavigationWorld.RebuildArea: the settings changed since the last build, so all of the mesh is rebuilt");
    return Build();
  }

  const NavBuildReport previous = _report;
  _report = {};
  Geometry g;
  Gather(g);
  std::array<std::uint16_t, 32> areaFlags = _detour->areaFlags;
  if (!AssignAreaFlags(g, areaFlags)) {
    _report = previous;
    return false;
  }
  if (g.walkableTriangles == 0) {
    g.bmin = area.Min();
    g.bmax = area.Max();
  }

  // A tile's content reaches a border beyond its edges, so tiles that far around count too.
  const Vec3 lo = area.Min(), hi = area.Max();
  auto tileAt = [&](float coordinate, int axis) {
    return std::floor((static_cast<double>(coordinate) - layout.origin[axis]) / layout.tileWorld);
  };
  const double fx0 = tileAt(lo.x - layout.border, 0), fx1 = tileAt(hi.x + layout.border, 0);
  const double fz0 = tileAt(lo.z - layout.border, 2), fz1 = tileAt(hi.z + layout.border, 2);
  dtNavMesh& mesh = *_detour->mesh;
  if ((fx1 - fx0 + 1) * (fz1 - fz0 + 1) > mesh.getMaxTiles() || std::abs(fx0) > 1e6 || std::abs(fx1) > 1e6 ||
      std::abs(fz0) > 1e6 || std::abs(fz1) > 1e6) {
    _report = previous;
    Log::Info("NavigationWorld.RebuildArea: the area spans more tiles than the mesh holds, so all of it is rebuilt");
    return Build();
  }
  const int x0 = static_cast<int>(fx0), x1 = static_cast<int>(fx1);
  const int z0 = static_cast<int>(fz0), z1 = static_cast<int>(fz1);

  struct Pending {
    int tx, tz;
    unsigned char* data;
    int size;
  };
  std::vector<Pending> pending;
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
    if (const dtTileRef old = mesh.getTileRefAt(p.tx, p.tz, 0)) mesh.removeTile(old, nullptr, nullptr);
  }
  bool full = false;
  for (Pending& p : pending) {
    if (!p.data) continue;
    if (dtStatusFailed(mesh.addTile(p.data, p.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      full = true;
      continue;
    }
    p.data = nullptr;
  }
  release();
  _detour->areaFlags = areaFlags;
  _detour->filterValid = false;
  if (full) {
    Log::Info("NavigationWorld.RebuildArea: the geometry moved beyond the room of the mesh, so all of it is rebuilt");
    return Build();
  }
  CountTiles();
  _report.bounds = {(g.bmin + g.bmax) * 0.5f, (g.bmax - g.bmin) * 0.5f};
  _report.built = true;
  if (_report.tileCount == 0) {
    Clear();
    Log::Warning("NavigationWorld.RebuildArea: no walkable geometry is left; there is no navigation mesh");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Queries

std::uint16_t NavigationWorld::IncludeFlags(std::int32_t areaMask) const {
  std::uint16_t flags = 0;
  const auto mask = static_cast<std::uint32_t>(areaMask);
  for (std::size_t a = 0; a < _detour->areaFlags.size(); ++a) {
    if (mask & (1u << a)) flags = static_cast<std::uint16_t>(flags | _detour->areaFlags[a]);
  }
  return flags;
}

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

bool NavigationWorld::NearestPoint(const Vec3& point, float maxDistance, std::int32_t areaMask, NavPoint& hit,
                                   const Object* caller) {
  if (!CheckPoint("NearestPoint", "the point", point, caller)) return false;
  if (!(Finite(maxDistance) && maxDistance >= 0)) {
    Log::Error("NavigationWorld.NearestPoint" + ForCaller(caller) +
               ": maxDistance must be a finite value of 0 or more, got " + std::to_string(maxDistance));
    return false;
  }
  if (!CheckReady("NearestPoint", caller)) return false;
  hit = {};
  if (!SetFilter(areaMask)) return false;
  Detour& d = *_detour;
  const float extent = std::max(maxDistance, 1e-3f);
  const float extents[3] = {extent, extent, extent};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(d.query->findNearestPoly(&point.x, extents, &d.filter, &ref, nearest)) || ref == 0) return false;
  const Vec3 found(nearest[0], nearest[1], nearest[2]);
  const float distance = glm::length(found - point);
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  d.mesh->getPolyArea(ref, &area);
  hit.position = found;
  hit.normal = Math::Up;
  hit.distance = distance;
  hit.mask = static_cast<std::int32_t>(1u << area);
  hit.found = true;
  return true;
}

bool NavigationWorld::FindPath(const Vec3& source, const Vec3& target, std::int32_t areaMask, NavPath& path,
                               const Object* caller) {
  if (!CheckPoint("FindPath", "the source", source, caller)) return false;
  if (!CheckPoint("FindPath", "the target", target, caller)) return false;
  if (!CheckReady("FindPath", caller)) return false;
  path.Clear();
  if (!SetFilter(areaMask)) return false;
  Detour& d = *_detour;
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
  bool partial = (found & DT_PARTIAL_RESULT) != 0 || d.polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
  if (partial) {
    // End where the reachable part of the mesh comes closest to the target.
    polyCount = ClosestReachable(endPos, polyCount);
    float clamped[3];
    if (dtStatusSucceed(
            d.query->closestPointOnPoly(d.polys[static_cast<std::size_t>(polyCount - 1)], endPos, clamped, nullptr)))
      rcVcopy(endPos, clamped);
  }
  int cornerCount = 0;
  const dtStatus straight =
      d.query->findStraightPath(startPos, endPos, d.polys.data(), polyCount, d.straight.data(), d.straightFlags.data(),
                                d.straightRefs.data(), &cornerCount, static_cast<int>(d.straightFlags.size()));
  if (dtStatusFailed(straight) || cornerCount == 0) return false;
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
  for (int i = 1; i <= pool->getNodeCount(); ++i) {
    const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
    if (!node || node->id == 0 || (node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) == 0) continue;
    float closest[3];
    if (dtStatusFailed(d.query->closestPointOnPolyBoundary(node->id, target, closest))) continue;
    const float dx = closest[0] - target[0], dz = closest[2] - target[2];
    const float distance = dx * dx + dz * dz;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = node;
    }
  }
  if (!best) return polyCount;
  int length = 0;
  for (const dtNode* n = best; n; n = pool->getNodeAtIdx(n->pidx)) ++length;
  if (length > static_cast<int>(d.polys.size())) return polyCount;
  int i = length;
  for (const dtNode* n = best; n; n = pool->getNodeAtIdx(n->pidx)) d.polys[static_cast<std::size_t>(--i)] = n->id;
  return length;
}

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
  if (t == FLT_MAX) {
    hit.position = target;
    hit.found = false;
  } else {
    hit.position = start + (target - start) * t;
    hit.normal = Vec3(normal[0], normal[1], normal[2]);
    hit.found = true;
  }
  hit.distance = glm::length(hit.position - start);
  unsigned char area = 0;
  const dtPolyRef last = visited > 0 ? d.polys[static_cast<std::size_t>(visited - 1)] : startRef;
  d.mesh->getPolyArea(last, &area);
  hit.mask = static_cast<std::int32_t>(1u << area);
  return true;
}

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
  hit.mask = static_cast<std::int32_t>(1u << area);
  hit.found = true;
  return true;
}

}  // namespace Vorn::Engine
