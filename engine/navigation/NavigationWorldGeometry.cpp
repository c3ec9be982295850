// Gathering the navigation sources of the loaded scenes into world-space triangles and
// obstacle volumes, the input of every tile build.

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavigationWorldRecast.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using namespace NavigationDetail;

namespace {

// Corners 0 to 3 go round the face at -z and 4 to 7 round the one at +z in the same order.
// BoxTriangles indexes into exactly this order, so the two have to change together.
std::array<Vec3, 8> BoxCorners(const Vec3& center, const Vec3& size) {
  const Vec3 h = size * 0.5f;
  return {center + Vec3(-h.x, -h.y, -h.z), center + Vec3(h.x, -h.y, -h.z), center + Vec3(h.x, h.y, -h.z),
          center + Vec3(-h.x, h.y, -h.z),  center + Vec3(-h.x, -h.y, h.z), center + Vec3(h.x, -h.y, h.z),
          center + Vec3(h.x, h.y, h.z),    center + Vec3(-h.x, h.y, h.z)};
}

// The same outward winding as Mesh::Box.
constexpr std::array<std::int32_t, 36> BoxTriangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                                       3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the three are
// in line. For (0,0), (1,0), (0,1) it gives 1.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull on the xz plane, counter-clockwise (x right, z up).
std::vector<Vec2> Hull(std::vector<Vec2> points) {
  // Sorting by x, then y, lets the two passes below sweep left to right and back, and puts equal
  // points side by side for unique to drop.
  std::sort(points.begin(), points.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  // Each pass pushes a point at most once, so twice the point count is always enough room.
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // Lower chain. Popping at zero as well as below it drops points in the middle of an edge: of
  // (0,0), (1,0), (2,0) only the ends stay.
  for (const Vec2& p : points) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Upper chain, back from the second-last point. The bound t keeps the pops from eating into the
  // finished lower chain.
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the point the lower one began with, so that repeat is cut off. Points
  // all on one line leave two, which the caller rejects by size.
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
  // Unit normal of the edge from point i to the next. Neighbouring points must differ or the
  // normalize divides by zero; Hull's removal of duplicates sees to that.
  auto normal = [&](std::size_t i) {
    const Vec2 e = poly[(i + 1) % n] - poly[i];
    return glm::normalize(Vec2(e.y, -e.x));  // outward for counter-clockwise order
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 n0 = normal((i + n - 1) % n);
    const Vec2 n1 = normal(i);
    const float d = glm::dot(n0, n1);
    // The dot product of the two normals is 0 at a right angle and negative at a sharper one. The
    // epsilon keeps a right angle with rounding error in this branch.
    if (d >= -Math::Epsilon) {
      // Dividing by 1 + d puts the new point exactly `offset` away from both edges. With normals
      // (1,0) and (0,1) and an offset of 0.5, the corner moves by (0.5, 0.5).
      out.push_back(poly[i] + (n0 + n1) * (offset / (1.0f + d)));
    } else {
      out.push_back(poly[i] + n0 * offset);
      out.push_back(poly[i] + n1 * offset);
    }
  }
  return out;
}

}  // namespace

// A box that is not walkable becomes a volume; everything else becomes triangles, marked walkable
// or blocking one by one. An unusable source is logged and counted, and the walk goes on with the
// next. The report's counters are added to here, not reset.
void NavigationWorld::Gather(Geometry& g) {
  // The y of a unit normal is the cosine of its slope, so comparing cosines avoids an acos per
  // triangle. A limit of 45 degrees gives about 0.707, and flatter triangles lie above it.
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
        // Shifted by one because 0 is RC_NULL_AREA: area 0 is stored as 1 and area 31 as 32.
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
              // The footprint's second component is world z, here and in the rect and vertices
              // below.
              footprint.emplace_back(w.x, w.z);
              ymin = std::min(ymin, w.y);
              ymax = std::max(ymax, w.y);
              g.Grow(w);
            }
            std::vector<Vec2> hull = Hull(std::move(footprint));
            // A box with no thickness can stand edge-on: with size.x at 0 and no rotation, its
            // eight corners fall on two ground points.
            if (hull.size() < 3) {
              skip("its box has no footprint on the ground");
              continue;
            }
            // Agents are treated as points on the finished mesh, so the footprint grows by their
            // radius to keep their bodies clear of the box.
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
          if (const std::string problem = mesh->TriangleProblem(); !problem.empty()) {
            skip("its mesh '" + mesh->Name() + "' " + problem);
            continue;
          }
          local = mesh->vertices;
          indices = mesh->triangles.data();
          indexCount = mesh->triangles.size();
        }

        // Indices of a source start at 0, so they are shifted past the vertices already gathered.
        // With 24 floats stored, base is 8 and local index 2 becomes 10.
        const int base = static_cast<int>(g.verts.size() / 3);
        for (const Vec3& v : local) {
          const Vec3 w = Vec3(world * Vec4(v, 1));
          // Even a finite matrix can overflow on huge vertices, and the mesh may hold bad ones
          // itself, so the results are tested too.
          if (!Math::IsFinite(w)) finite = false;
          g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
          g.Grow(w);
        }
        if (!finite) {
          // No triangle of this source has been added yet, so cutting the vertex list back leaves
          // no index pointing past its end.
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
          // Points up when the corners run counter-clockwise seen from above; its length is twice
          // the triangle's area.
          const Vec3 n = glm::cross(b - a, c - a);
          const float length = glm::length(n);
          unsigned char area = RC_NULL_AREA;
          // Triangles that are too steep, face down or have no area keep RC_NULL_AREA but are
          // still added, so they block. The length test has to come before the division.
          if (source->walkable && length > 0 && n.y / length > cosSlope) {
            area = walkArea;
            ++g.walkableTriangles;
          }
          // The three lists stay in step: triangle i owns three entries from 3i in tris, one at i
          // in areas and four from 4i in triRects.
          g.tris.insert(g.tris.end(), {i0, i1, i2});
          g.areas.push_back(area);
          g.triRects.insert(g.triRects.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                               std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
          // Set only once an area has a walkable triangle, and indexed by the plain area number,
          // without the shift by one.
          if (area != RC_NULL_AREA) g.usedAreas[static_cast<std::size_t>(source->area)] = true;
        }
        ++_report.sourceCount;
      }
    }
  }
  _report.triangleCount = static_cast<int>(g.areas.size());
}

}  // namespace Vorn::Engine
