/*
 * Generates flat-shaded meshes in code: simple solids, ground tiles, animals and plants. Helpers
 * such as UnitSphere, Cone and Slab return indexed point sets, and Builder turns them into
 * separate triangles that face outward. A generator constructs a Builder on its mesh, adds parts,
 * calls NextMaterial where another material begins, and calls Finish last, because the sub-mesh
 * ranges and texture coordinates depend on the complete vertex list. GeneratedMesh::Build picks a
 * generator by shape name and moves the result into its own buffers, while CheckSettings repairs
 * unusable settings before it builds.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "engine/json/Json.h"
#include "engine/render/MeshCombiner.h"

namespace Vorn::Engine {

namespace {

using Face = std::array<int, 3>;

// Faces hold indices into points, so a corner can be shared here; Builder::Part later gives each
// triangle its own copies. The winding of a face does not matter, since Part corrects it.
struct Points {
  std::vector<Vec3> points;
  std::vector<Face> faces;
};

// Writes flat-shaded triangles into a mesh. Every part is star-shaped around the mean of
// its points, so each triangle is turned to face away from that centre: outward winding
// without hand-ordering each face.
class Builder {
 public:
  // Only a reference is kept, so the mesh must outlive the builder. Whatever the mesh held before
  // is dropped.
  explicit Builder(Mesh& mesh) : _mesh(mesh) {
    _mesh.vertices.clear();
    _mesh.normals.clear();
    _mesh.uv.clear();
    _mesh.triangles.clear();
    _mesh.subMeshes.clear();
  }

  // What is built from here on is the next sub-mesh, drawn with the next material (a tree's
  // crown after its trunk).
  void NextMaterial() { _starts.push_back(static_cast<std::int32_t>(_mesh.triangles.size())); }

  void Part(const Points& part) {
    Vec3 centre(0);
    for (const Vec3& p : part.points) centre += p;
    // The max keeps an empty part from dividing by zero.
    centre /= static_cast<float>(std::max<std::size_t>(1, part.points.size()));
    for (const Face& f : part.faces) {
      const Vec3 &a = part.points[f[0]], &b = part.points[f[1]], &c = part.points[f[2]];
      const Vec3 n = glm::cross(b - a, c - a);
      // Compares the face normal with the direction from the part's centre to the middle of the
      // face. A negative dot product means the normal points inward, and swapping b and c reverses
      // it.
      if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) {
        Triangle(a, c, b);
      } else {
        Triangle(a, b, c);
      }
    }
  }

  // A triangle as given; skipped when it has no area.
  void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    // The length of this cross product is twice the triangle's area, and its direction follows the
    // winding, so one value serves both the area test and the normal.
    const Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // Written as a negated comparison so that a NaN length is rejected too, not just a tiny one.
    if (!(length > 1e-12f)) return;
    // Three new vertices are added per triangle, never reused, because a shared vertex could carry
    // only one normal and the facets would lose their hard edges.
    const auto first = static_cast<std::int32_t>(_mesh.vertices.size());
    for (const Vec3* v : {&a, &b, &c}) {
      _mesh.vertices.push_back(*v);
      _mesh.normals.push_back(n / length);
    }
    _mesh.triangles.insert(_mesh.triangles.end(), {first, first + 1, first + 2});
  }

  // Texture coordinates projected along each face's main axis, over the mesh's bounds, so
  // a generated pattern covers every side without a seam inside a face.
  void Finish() {
    // Without a NextMaterial call no ranges are written and subMeshes stays empty. Otherwise each
    // recorded start closes the range before it, and the last range runs to the end. A Mushroom
    // has a stem of 28 triangles and a cap of 80, so its one start is 84 and the ranges are {0,
    // 84} and {84, 240}, counted in indices.
    if (!_starts.empty()) {
      std::int32_t start = 0;
      for (std::int32_t next : _starts) {
        _mesh.subMeshes.push_back({start, next - start});
        start = next;
      }
      _mesh.subMeshes.push_back({start, static_cast<std::int32_t>(_mesh.triangles.size()) - start});
    }
    const Bounds b = _mesh.ComputeBounds();
    const Vec3 lo = b.Min();
    // The floor prevents division by zero on an axis where the mesh is flat, such as y in Ground,
    // where the coordinate then comes out as 0.
    const Vec3 span = glm::max(b.extents * 2.0f, Vec3(1e-6f));
    _mesh.uv.resize(_mesh.vertices.size());
    for (std::size_t i = 0; i < _mesh.vertices.size(); ++i) {
      const Vec3 t = (_mesh.vertices[i] - lo) / span;
      const Vec3 n = glm::abs(_mesh.normals[i]);
      // Drops the axis the normal points along most and maps the other two. The three vertices of
      // a triangle have the same normal, so they take the same branch; ties go to y first, then x.
      if (n.y >= n.x && n.y >= n.z) {
        _mesh.uv[i] = {t.x, t.z};
      } else if (n.x >= n.z) {
        _mesh.uv[i] = {t.z, t.y};
      } else {
        _mesh.uv[i] = {t.x, t.y};
      }
    }
  }

 private:
  Mesh& _mesh;
  std::vector<std::int32_t> _starts;
};

// Starts from an icosahedron of 12 points and 20 faces, and splits each face into four per level:
// 20, 80, 320, 1280, 5120. The level is clamped to 0 to 4, which bounds the size whatever the
// caller asks for.
Points UnitSphere(int subdivisions) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  Points s;
  s.points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < std::clamp(subdivisions, 0, 4); ++level) {
    // Remembers the midpoint made for each edge, so the two faces that share an edge also share
    // the new point. It starts empty on each level because the edges are new.
    std::map<std::pair<int, int>, int> middles;
    auto middle = [&](int a, int b) {
      // Ordered so that edge (a, b) and edge (b, a) find the same entry; neighbouring faces walk
      // their common edge in opposite directions.
      const auto key = std::minmax(a, b);
      if (auto it = middles.find(key); it != middles.end()) return it->second;
      s.points.push_back((s.points[a] + s.points[b]) * 0.5f);
      const int index = static_cast<int>(s.points.size()) - 1;
      middles.emplace(key, index);
      return index;
    };
    std::vector<Face> next;
    next.reserve(s.faces.size() * 4);
    for (const Face& f : s.faces) {
      const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      // Three corner triangles, then the middle one, each keeping the turning direction of the
      // face it came from.
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    s.faces = std::move(next);
  }
  // Until here the midpoints lie on the flat faces of the icosahedron; this moves every point out
  // to radius 1.
  for (Vec3& p : s.points) p = glm::normalize(p);
  return s;
}

// Scales the unit sphere per axis, then shifts it. From one subdivision on, the sphere has points
// exactly on the axes and the full radii are reached; at 0 the extent along an axis is only about
// 0.85 of the radius.
Points Ellipsoid(const Vec3& centre, const Vec3& radii, int subdivisions) {
  Points s = UnitSphere(subdivisions);
  for (Vec3& p : s.points) p = centre + p * radii;
  return s;
}

// Two unit vectors at right angles to `axis` and to each other.
std::pair<Vec3, Vec3> Across(const Vec3& axis) {
  // Switches the helper when the axis is nearly vertical. A helper parallel to the axis would give
  // a zero cross product, which cannot be normalised. The axis is expected to have unit length.
  const Vec3 helper = std::abs(axis.y) < 0.9f ? Math::Up : Math::Right;
  const Vec3 u = glm::normalize(glm::cross(axis, helper));
  // The axis and u are perpendicular unit vectors, so their cross product already has length 1.
  return {u, glm::cross(axis, u)};
}

// Expects base and tip to differ, because the axis is their normalised difference, and at least 3
// segments for a solid. The points are the rim, then the base centre, then the tip; each segment
// adds one side triangle and one base triangle.
Points Cone(const Vec3& base, const Vec3& tip, float radius, int segments) {
  Points s;
  const Vec3 axis = glm::normalize(tip - base);
  const auto [u, v] = Across(axis);
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    s.points.push_back(base + (u * std::cos(a) + v * std::sin(a)) * radius);
  }
  const int centre = segments, apex = segments + 1;
  s.points.push_back(base);
  s.points.push_back(tip);
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % segments;
    s.faces.push_back({i, j, apex});
    s.faces.push_back({j, i, centre});
  }
  return s;
}

// A flat outline (convex, in order) pushed out by `depth` along `normal` on both sides.
Points Slab(const std::vector<Vec3>& outline, const Vec3& normal, float depth) {
  // Points 0 to n-1 are the outline on the normal's side, n to 2n-1 the same outline on the other
  // side, and the last two are the cap centres. The outline is the middle plane, so the total
  // thickness is depth. The outline must not be empty and the normal must not be zero, though the
  // normal may have any length.
  Points s;
  const int n = static_cast<int>(outline.size());
  const Vec3 half = glm::normalize(normal) * (depth * 0.5f);
  Vec3 mid(0);
  for (const Vec3& p : outline) {
    s.points.push_back(p + half);
    mid += p;
  }
  for (const Vec3& p : outline) s.points.push_back(p - half);
  mid /= static_cast<float>(n);
  s.points.push_back(mid + half);
  s.points.push_back(mid - half);
  const int top = 2 * n, bottom = 2 * n + 1;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // Each outline edge gives four triangles: one in each cap's fan and two for the side wall
    // between the caps.
    s.faces.push_back({i, j, top});
    s.faces.push_back({n + j, n + i, bottom});
    s.faces.push_back({i, n + i, n + j});
    s.faces.push_back({i, n + j, j});
  }
  return s;
}

// Walks the four corners in turn, sampling a quarter circle around each, and returns the outline
// at height y. cornerSegments must be at least 1, since it is a divisor.
std::vector<Vec3> RoundedSquare(float width, float cornerRadius, float y, int cornerSegments) {
  const float h = width * 0.5f;
  // A radius above half the width would push the corner centres past each other; at exactly half,
  // the outline is a circle.
  const float r = std::clamp(cornerRadius, 0.0f, h);
  const float inner = h - r;
  std::vector<Vec3> out;
  const Vec2 corners[] = {{inner, inner}, {-inner, inner}, {-inner, -inner}, {inner, -inner}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k <= cornerSegments; ++k) {
      const float a = std::numbers::pi_v<float> * 0.5f *
                      (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(cornerSegments));
      const Vec3 p(corners[c].x + r * std::cos(a), y, corners[c].y + r * std::sin(a));
      // Skips a point that repeats the last one. With radius 0 all samples of a corner coincide
      // and four points remain; with a full radius each corner begins where the previous one
      // ended.
      if (out.empty() || glm::distance(out.back(), p) > 1e-6f) out.push_back(p);
    }
  }
  // The loop can also close on its own first point, which the check against the previous point
  // does not see.
  if (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-6f) out.pop_back();
  return out;
}

// Zero, negative, NaN and infinite values all give the fallback; NaN fails the comparison with 0.
float Positive(float value, float fallback) {
  return value > 0 && std::isfinite(value) ? value : fallback;
}

// A small deterministic generator for a shape's variant: the same variant, the same plant.
class Jitter {
 public:
  // The unsigned cast lets the product wrap, so negative and large variants are well defined.
  explicit Jitter(int variant) : _state(0x2545F491u ^ (static_cast<std::uint32_t>(variant) * 0x9E3779B9u)) {}
  // Uniform in [lo, hi].
  float operator()(float lo, float hi) {
    // Each draw changes the state that the next one starts from, so adding, removing or reordering
    // draws in a generator alters the look of existing variants.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The remainder runs from 0 to 99999, so dividing by 99999 makes both lo and hi reachable.
    return lo + (hi - lo) * static_cast<float>(_state % 100000u) / 99999.0f;
  }

 private:
  std::uint32_t _state;
};

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

// Heights of the chunk ground: waves whose periods divide the tile, so the edges of one
// tile meet those of the next exactly.
float GroundHeight(float x, float z, float size, float relief) {
  // u and v make one full turn per tile, and they are multiplied by whole numbers only, so x =
  // -size/2 and x = size/2 meet at the same phase. The weights 0.45, 0.3 and 0.25 add up to 1,
  // which keeps the height within plus or minus relief.
  const float u = x / size * Tau;
  const float v = z / size * Tau;
  return relief * (0.45f * std::sin(u + 0.7f) * std::cos(v * 2.0f + 0.3f) +
                   0.3f * std::sin(u * 3.0f + v * 2.0f + 1.9f) + 0.25f * std::cos(u * 2.0f - v * 5.0f + 0.4f));
}

}  // namespace

namespace Shapes {

std::unique_ptr<Mesh> Icosphere(float radius, int subdivisions, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  Builder b(*mesh);
  b.Part(Ellipsoid(Vec3(0), Vec3(Positive(radius, 0.5f)), subdivisions));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Egg(float height, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float h = Positive(height, 1.0f);
  Points s = UnitSphere(2);
  for (Vec3& p : s.points) {
    // Narrower towards the top, fuller below: the egg's profile, still star-shaped.
    const float taper = 1.0f - 0.18f * p.y;
    // On the unit sphere p.y runs from -1 to 1, so the width factor goes from 1.18 at the bottom
    // to 0.82 at the top. The egg is exactly h tall and centred on the origin.
    p = Vec3(p.x * taper * 0.38f, p.y * 0.5f, p.z * taper * 0.38f) * h;
  }
  Builder b(*mesh);
  b.Part(s);
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float r = Positive(radius, 0.5f);
  const float h = Positive(height, 1.0f);
  // Fewer than 3 sides would enclose nothing, and the upper limit bounds the vertex count.
  const int n = std::clamp(segments, 3, 256);
  std::vector<Vec3> ring;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    ring.emplace_back(r * std::cos(a), 0.0f, r * std::sin(a));
  }
  Builder b(*mesh);
  // The ring lies at y = 0 and Slab grows it both ways, so the cylinder spans -h/2 to h/2.
  b.Part(Slab(ring, Math::Up, h));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> SlotTile(float width, float thickness, float cornerRadius, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float w = Positive(width, 1.0f);
  const float t = Positive(thickness, 0.1f);
  Builder b(*mesh);
  // The outline sits half a thickness below zero, which puts the top face at y = 0 and the
  // underside at -t. With t = 0.12 the outline is at -0.06 and the tile spans -0.12 to 0.
  b.Part(Slab(RoundedSquare(w, cornerRadius, -t * 0.5f, 3), Math::Up, t));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Ground(float size, int cells, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float s = Positive(size, 10.0f);
  const int n = std::clamp(cells, 1, 256);
  const float step = s / static_cast<float>(n);
  const float start = -s * 0.5f;
  Builder b(*mesh);
  // Uses Triangle directly instead of Part: all points of a flat sheet lie in one plane with their
  // centre, so Part could not tell which side is outward. The corner order here therefore decides
  // the facing.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const float x0 = start + step * static_cast<float>(i), x1 = x0 + step;
      const float z0 = start + step * static_cast<float>(j), z1 = z0 + step;
      // Counter-clockwise seen from above.
      b.Triangle({x0, 0, z0}, {x1, 0, z1}, {x1, 0, z0});
      b.Triangle({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1});
    }
  }
  b.Finish();
  return mesh;
}

// Maps a level to feature counts, with the level clamped to 1 to 99. Level 1 has no extras and
// scale 1; level 12 has four feet, two ears, one tail, two horns, three spikes and scale 1.44.
CreatureFeatures FeaturesOf(int level) {
  const int l = std::clamp(level, 1, 99);
  CreatureFeatures f;
  f.feet = l >= 2 ? (l >= 6 ? 4 : 2) : 0;
  f.ears = l >= 3 ? 2 : 0;
  f.tails = l >= 5 ? (l >= 21 ? 3 : 1) : 0;
  f.horns = l >= 8 ? (l >= 24 ? 4 : 2) : 0;
  // Integer division adds a spike every second level: 3 at level 11, 4 at level 13, and the limit
  // of 8 from level 21. The crest works the same way in steps of three levels, reaching 6 at level
  // 26.
  f.spikes = l >= 11 ? std::min(3 + (l - 11) / 2, 8) : 0;
  f.wings = l >= 14 ? (l >= 19 ? 4 : 2) : 0;
  f.crest = l >= 17 ? std::min(3 + (l - 17) / 3, 6) : 0;
  f.scale = 1.0f + 0.04f * static_cast<float>(l - 1);
  return f;
}

std::unique_ptr<Mesh> Creature(int level, float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const int l = std::clamp(level, 1, 99);
  const CreatureFeatures f = FeaturesOf(l);
  const float k = Positive(size, 1.0f) * f.scale;
  // How far into its tier a feature has grown: 0 where it first appears, rising with level.
  const auto grown = [l](int since) { return 1.0f + 0.08f * static_cast<float>(std::max(0, l - since)); };
  // Converts body-relative coordinates to mesh units. Radii, and offsets added to a finished
  // point, do not pass through here and must be multiplied by k separately.
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);

  b.Part(Ellipsoid(at(0, 0.5f, 0), Vec3(0.42f, 0.45f, 0.48f) * k, 2));
  for (float side : {-1.0f, 1.0f}) b.Part(Ellipsoid(at(0.16f * side, 0.64f, 0.4f), Vec3(0.075f * k), 1));

  // The pair nearer the face comes first, so a creature with two feet gets the front ones.
  const Vec3 footAt[] = {{0.2f, 0.06f, 0.16f}, {-0.2f, 0.06f, 0.16f}, {0.2f, 0.06f, -0.2f}, {-0.2f, 0.06f, -0.2f}};
  for (int i = 0; i < f.feet; ++i) {
    b.Part(Ellipsoid(footAt[i] * k, Vec3(0.12f, 0.07f, 0.15f) * k, 1));
  }
  for (int i = 0; i < f.ears; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    // grown(3) is 1 at level 3 and 1.4 at level 8, so the length goes from 0.18 to 0.252 before
    // scaling by k.
    const float length = 0.18f * grown(3);
    b.Part(Cone(at(0.22f * side, 0.8f, 0.05f), at((0.22f + 0.35f * length) * side, 0.8f + length, 0), 0.09f * k, 6));
  }
  for (int i = 0; i < f.tails; ++i) {
    // A single tail stays in the middle; three tails get -0.18, 0 and 0.18. FeaturesOf yields no
    // other non-zero count, and the formula relies on that to stay symmetric.
    const float spread = f.tails == 1 ? 0.0f : (static_cast<float>(i) - 1.0f) * 0.18f;
    const float length = 0.3f * grown(5);
    b.Part(Cone(at(spread * 0.5f, 0.38f, -0.38f), at(spread, 0.5f + 0.3f * length, -0.38f - length), 0.1f * k, 6));
  }
  for (int i = 0; i < f.horns; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Integer division puts horns 0 and 1 in row 0 and horns 2 and 3 in row 1, which is shorter,
    // wider apart, lower and further back.
    const float row = static_cast<float>(i / 2);
    const float length = 0.16f * grown(8) * (row > 0 ? 0.7f : 1.0f);
    const Vec3 base = at(0.12f * side * (1 + row), 0.88f - 0.05f * row, 0.22f - 0.14f * row);
    b.Part(Cone(base, base + Vec3(0.25f * side, 1.0f, 0.4f) * (length * k), 0.055f * k, 6));
  }
  for (int i = 0; i < f.spikes; ++i) {
    // Along the back from the top of the head to the tail, standing out of the body.
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(f.spikes);
    // Angle 0 points straight up and half of pi points to the rear. With three spikes t is 1/6,
    // 1/2 and 5/6, giving about 43.5, 76.5 and 109.5 degrees.
    const float angle = std::numbers::pi_v<float> * (0.15f + 0.55f * t);
    const Vec3 out(0, std::cos(angle), -std::sin(angle));
    // These radii are slightly smaller than the body's 0.45 and 0.48, so the centre of each
    // spike's base is sunk below the surface and leaves no gap.
    const Vec3 base = Vec3(0, 0.5f, 0) * k + out * Vec3(0.42f, 0.43f, 0.46f) * k;
    b.Part(Cone(base, base + out * (0.14f * grown(11) * k), 0.07f * k, 5));
  }
  for (int i = 0; i < f.wings; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float pair = static_cast<float>(i / 2);
    const float span = 0.45f * grown(14) * (pair > 0 ? 0.65f : 1.0f);
    const float y = 0.62f - 0.18f * pair;
    const float z = -0.05f - 0.18f * pair;
    // Multiplying x by side mirrors the wing and also reverses the order of its outline; Part
    // turns the triangles outward afterwards, so one formula serves both sides.
    const std::vector<Vec3> outline = {at(0.34f * side, y, z + 0.12f), at((0.34f + span) * side, y + 0.35f * span, z),
                                       at((0.34f + 0.8f * span) * side, y + 0.1f * span, z - 0.3f),
                                       at(0.34f * side, y - 0.05f, z - 0.2f)};
    b.Part(Slab(outline, Vec3(-0.3f * side, 1.0f, 0), 0.04f * k));
  }
  for (int i = 0; i < f.crest; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(f.crest);
    const Vec3 base = at(0.13f * std::cos(a), 0.92f, 0.02f + 0.13f * std::sin(a));
    // The horizontal part of the direction follows the angle of the base, so the crest opens
    // outward like a crown.
    b.Part(Cone(base, base + Vec3(0.25f * std::cos(a), 1.0f, 0.25f * std::sin(a)) * (0.12f * grown(17) * k), 0.045f * k,
                5));
  }
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Critter(float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  // A round hopper: body, head, long ears, a puff of a tail and big hind feet.
  b.Part(Ellipsoid(at(0, 0.34f, -0.02f), Vec3(0.27f, 0.25f, 0.34f) * k, 1));
  b.Part(Ellipsoid(at(0, 0.6f, 0.26f), Vec3(0.19f, 0.18f, 0.19f) * k, 1));
  for (float side : {-1.0f, 1.0f}) {
    // Ears, front feet and hind feet, in that order. Each foot's height equals its vertical
    // radius, so the soles rest at y = 0.
    b.Part(Ellipsoid(at(0.08f * side, 0.9f, 0.2f), Vec3(0.05f, 0.22f, 0.035f) * k, 1));
    b.Part(Ellipsoid(at(0.13f * side, 0.06f, 0.2f), Vec3(0.06f, 0.06f, 0.1f) * k, 1));
    b.Part(Ellipsoid(at(0.17f * side, 0.08f, -0.16f), Vec3(0.08f, 0.08f, 0.17f) * k, 1));
  }
  b.Part(Ellipsoid(at(0, 0.4f, -0.37f), Vec3(0.1f * k), 1));
  // The eyes and nose form sub-mesh 1: three balls of 20 triangles, against nine of 80 in the fur
  // part.
  b.NextMaterial();
  for (float side : {-1.0f, 1.0f}) b.Part(Ellipsoid(at(0.09f * side, 0.66f, 0.42f), Vec3(0.035f * k), 0));
  b.Part(Ellipsoid(at(0, 0.58f, 0.45f), Vec3(0.03f * k), 0));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Bird(float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  // A plump ground bird: body, head, folded wings and a fanned tail.
  b.Part(Ellipsoid(at(0, 0.36f, 0), Vec3(0.2f, 0.19f, 0.28f) * k, 1));
  b.Part(Ellipsoid(at(0, 0.6f, 0.2f), Vec3(0.14f * k), 1));
  for (float side : {-1.0f, 1.0f}) {
    b.Part(Slab({at(0.19f * side, 0.46f, 0.14f), at(0.24f * side, 0.4f, -0.1f), at(0.2f * side, 0.3f, -0.3f),
                 at(0.18f * side, 0.28f, 0.02f)},
                Vec3(side, 0.15f, 0), 0.04f * k));
  }
  // The normal is chosen nearly at right angles to the rising tail; a normal lying along the
  // outline would flatten the slab.
  b.Part(Slab({at(0, 0.38f, -0.22f), at(0.12f, 0.5f, -0.48f), at(-0.12f, 0.5f, -0.48f)}, Vec3(0, 1, 0.5f), 0.03f * k));
  b.NextMaterial();
  b.Part(Cone(at(0, 0.58f, 0.3f), at(0, 0.55f, 0.45f), 0.05f * k, 5));
  for (float side : {-1.0f, 1.0f}) {
    b.Part(Ellipsoid(at(0.09f * side, 0.65f, 0.3f), Vec3(0.03f * k), 0));
    // The legs are cones standing on their tips, which touch the ground at y = 0.
    b.Part(Cone(at(0.07f * side, 0.22f, 0.02f), at(0.07f * side, 0.0f, 0.05f), 0.025f * k, 4));
  }
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Beetle(float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  // A domed shell over six legs, a small head with feelers in the second material.
  b.Part(Ellipsoid(at(0, 0.2f, -0.04f), Vec3(0.25f, 0.16f, 0.33f) * k, 1));
  // The legs belong to the second material as well as the head and feelers; only the shell is in
  // the first.
  b.NextMaterial();
  b.Part(Ellipsoid(at(0, 0.14f, 0.3f), Vec3(0.13f, 0.09f, 0.1f) * k, 1));
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {0.16f, -0.02f, -0.2f}) {
      b.Part(Cone(at(0.18f * side, 0.12f, z), at(0.36f * side, 0.0f, z + 0.05f), 0.03f * k, 4));
    }
    b.Part(Cone(at(0.05f * side, 0.18f, 0.36f), at(0.14f * side, 0.3f, 0.56f), 0.015f * k, 4));
  }
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Bush(float size, int variant, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  Jitter jitter(variant);
  Builder b(*mesh);
  // The draw is cut to a whole number, 0 or 1, so a bush has four or five lumps around its core.
  const int lumps = 4 + static_cast<int>(jitter(0, 1.99f));
  b.Part(Ellipsoid(Vec3(0, 0.42f, 0) * k, Vec3(0.48f, 0.4f, 0.48f) * k, 1));
  for (int i = 0; i < lumps; ++i) {
    // The jitter is a fraction of one step. With five lumps the step is 72 degrees and the shift
    // at most 14.4, so lumps keep their order and never coincide.
    const float a = Tau * (static_cast<float>(i) + jitter(-0.2f, 0.2f)) / static_cast<float>(lumps);
    const float r = jitter(0.26f, 0.36f);
    b.Part(Ellipsoid(Vec3(0.34f * std::cos(a), jitter(0.25f, 0.4f), 0.34f * std::sin(a)) * k, Vec3(r * k), 1));
  }
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> GrassTuft(float size, int variant, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  Jitter jitter(variant);
  Builder b(*mesh);
  // Blades fanning out of one spot, each a thin three-sided spike leaning away.
  const int blades = 7;
  for (int i = 0; i < blades; ++i) {
    const float a = Tau * (static_cast<float>(i) + jitter(-0.3f, 0.3f)) / static_cast<float>(blades);
    const float lean = jitter(0.12f, 0.3f);
    const Vec3 base(0.06f * std::cos(a), 0, 0.06f * std::sin(a));
    // The lean is at least 0.12 and the base lies 0.06 from the middle, so each blade tilts
    // outward.
    const Vec3 tip(lean * std::cos(a), jitter(0.45f, 0.8f), lean * std::sin(a));
    b.Part(Cone(base * k, tip * k, 0.04f * k, 3));
  }
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Flower(float size, int variant, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  Jitter jitter(variant);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  // Stem and leaves, then the petals, then the heart: three materials.
  const float height = jitter(0.6f, 0.75f);
  b.Part(Cone(at(0, 0, 0), at(0, height, 0), 0.025f * k, 5));
  for (float side : {-1.0f, 1.0f}) {
    b.Part(Slab({at(0, 0.2f, 0), at(0.12f * side, 0.3f, 0.03f), at(0.22f * side, 0.38f, 0)}, Vec3(0, 1, 0.2f * side),
                0.015f * k));
  }
  b.NextMaterial();
  const int petals = 5 + static_cast<int>(jitter(0, 1.99f));
  for (int i = 0; i < petals; ++i) {
    const float a = Tau * static_cast<float>(i) / static_cast<float>(petals);
    // The ellipsoids are not rotated. Instead the radii grow along the axis the petal points to:
    // at angle 0 they are 0.09 in x and 0.04 in z, and at a quarter turn the reverse.
    b.Part(Ellipsoid(at(0.09f * std::cos(a), height + 0.02f, 0.09f * std::sin(a)),
                     Vec3(0.04f + 0.05f * std::abs(std::cos(a)), 0.02f, 0.04f + 0.05f * std::abs(std::sin(a))) * k, 0));
  }
  b.NextMaterial();
  b.Part(Ellipsoid(at(0, height + 0.04f, 0), Vec3(0.055f, 0.04f, 0.055f) * k, 1));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Tree(float size, int variant, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  Jitter jitter(variant);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  // About `size` tall: a tapering trunk under a crown of three lumps.
  std::vector<Vec3> ring;
  for (int i = 0; i < 6; ++i) {
    const float a = Tau * static_cast<float>(i) / 6.0f;
    ring.push_back(at(0.07f * std::cos(a), 0.25f, 0.07f * std::sin(a)));
  }
  // The ring at 0.25 is pushed 0.25 both ways, so the trunk stands from 0 to 0.5. The cone after
  // it starts inside the trunk, at 0.4, and ends inside the crown.
  b.Part(Slab(ring, Math::Up, 0.5f * k));
  b.Part(Cone(at(0, 0.4f, 0), at(jitter(-0.03f, 0.03f), 0.75f, 0), 0.06f * k, 6));
  // Splits the tree into part 0, the trunk with 36 triangles, and part 1, the crown with 240;
  // GeneratedMesh::part refers to these numbers.
  b.NextMaterial();
  b.Part(Ellipsoid(at(0, 0.68f, 0), Vec3(0.3f, 0.24f, 0.3f) * k, 1));
  b.Part(Ellipsoid(at(jitter(0.05f, 0.12f), 0.86f, jitter(-0.06f, 0.06f)), Vec3(jitter(0.18f, 0.23f) * k), 1));
  b.Part(Ellipsoid(at(jitter(-0.14f, -0.06f), 0.82f, jitter(-0.08f, 0.08f)), Vec3(jitter(0.15f, 0.2f) * k), 1));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Berry(float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  // Three berries and their stalk, sitting on the ground, `size` across.
  b.Part(Ellipsoid(at(-0.16f, 0.17f, -0.08f), Vec3(0.17f * k), 1));
  // Each berry is lifted by exactly its own radius, so all three touch y = 0.
  b.Part(Ellipsoid(at(0.17f, 0.16f, -0.06f), Vec3(0.16f * k), 1));
  b.Part(Ellipsoid(at(0, 0.15f, 0.18f), Vec3(0.15f * k), 1));
  b.NextMaterial();
  b.Part(Cone(at(0, 0.28f, 0), at(0.04f, 0.5f, 0.02f), 0.03f * k, 4));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Mushroom(float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  std::vector<Vec3> ring;
  for (int i = 0; i < 7; ++i) {
    const float a = Tau * static_cast<float>(i) / 7.0f;
    ring.push_back(at(0.12f * std::cos(a), 0.22f, 0.12f * std::sin(a)));
  }
  // The stem reaches from 0 to 0.44 and the cap begins at 0.3, so the two overlap and no gap
  // shows.
  b.Part(Slab(ring, Math::Up, 0.44f * k));
  b.NextMaterial();
  b.Part(Ellipsoid(at(0, 0.5f, 0), Vec3(0.38f, 0.2f, 0.38f) * k, 1));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> Apple(float size, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float k = Positive(size, 1.0f);
  const auto at = [k](float x, float y, float z) { return Vec3(x, y, z) * k; };
  Builder b(*mesh);
  b.Part(Ellipsoid(at(0, 0.36f, 0), Vec3(0.38f, 0.36f, 0.38f) * k, 1));
  b.NextMaterial();
  // The stalk starts at 0.66, inside the fruit, whose top is at 0.72. The stalk and leaf share the
  // second material.
  b.Part(Cone(at(0, 0.66f, 0), at(0.03f, 0.86f, 0), 0.03f * k, 4));
  b.Part(Slab({at(0.02f, 0.78f, 0), at(0.14f, 0.84f, 0.04f), at(0.24f, 0.8f, 0)}, Vec3(0, 1, 0.3f), 0.015f * k));
  b.Finish();
  return mesh;
}

std::unique_ptr<Mesh> ChunkGround(float size, int cells, float relief, std::string name) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const float s = Positive(size, 50.0f);
  const int n = std::clamp(cells, 1, 256);
  // A negative or non-finite relief gives flat ground.
  const float r = std::isfinite(relief) ? std::max(relief, 0.0f) : 0.0f;
  const float step = s / static_cast<float>(n);
  const float start = -s * 0.5f;
  // Corners are computed from their grid indices, not from the cell, so neighbouring cells get
  // identical points along a common edge.
  const auto point = [&](int i, int j) {
    const float x = start + step * static_cast<float>(i);
    const float z = start + step * static_cast<float>(j);
    return Vec3(x, GroundHeight(x, z, s, r), z);
  };
  Builder b(*mesh);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Counter-clockwise seen from above; the diagonal alternates so the facets do not
      // all lean one way.
      const Vec3 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1);
      // Both branches list the corners in upward-facing order by hand, because Triangle keeps the
      // winding it is given.
      if ((i + j) % 2 == 0) {
        b.Triangle(p00, p11, p10);
        b.Triangle(p00, p01, p11);
      } else {
        b.Triangle(p00, p01, p10);
        b.Triangle(p10, p01, p11);
      }
    }
  }
  b.Finish();
  // The pattern repeats once a tile, so neighbouring tiles carry on where this one ends.
  for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
    // Replaces the coordinates Finish has just written, so it must come after that call, which
    // also sizes uv. The tile's edges map to 0 and 1 in both directions.
    mesh->uv[i] = {(mesh->vertices[i].x - start) / s, (mesh->vertices[i].z - start) / s};
  }
  return mesh;
}

// Applies the same fallbacks as ChunkGround, so both agree at the mesh's vertices. Between
// vertices the mesh is made of flat facets and can differ from this smooth wave. Coordinates are
// relative to the tile's centre.
float ChunkGroundHeight(float x, float z, float size, float relief) {
  return GroundHeight(x, z, Positive(size, 50.0f), std::isfinite(relief) ? std::max(relief, 0.0f) : 0.0f);
}

}  // namespace Shapes

// An exact, case-sensitive match. A name accepted here also needs a branch in Build, or the mesh
// stays empty.
bool GeneratedMesh::IsShape(std::string_view name) {
  return std::find(std::begin(ShapeNames), std::end(ShapeNames), name) != std::end(ShapeNames);
}

// Rebuilds the geometry from the current settings. It returns false for an unknown shape, and true
// otherwise, even when the chosen part does not exist and the result is empty.
bool GeneratedMesh::Build() {
  std::unique_ptr<Mesh> made;
  const float s = size;
  if (shape == "icosphere") {
    // Halved because size means the full width, while the generator takes a radius.
    made = Shapes::Icosphere(s * 0.5f, 1);
  } else if (shape == "egg") {
    made = Shapes::Egg(s);
  } else if (shape == "cylinder") {
    made = Shapes::Cylinder(s * 0.5f, s, 12);
  } else if (shape == "slotTile") {
    made = Shapes::SlotTile(s, s * 0.12f, s * 0.18f);
  } else if (shape == "ground") {
    made = Shapes::Ground(s, 8);
  } else if (shape == "creature") {
    made = Shapes::Creature(level, s);
  } else if (shape == "critter") {
    made = Shapes::Critter(s);
  } else if (shape == "bird") {
    made = Shapes::Bird(s);
  } else if (shape == "beetle") {
    made = Shapes::Beetle(s);
  } else if (shape == "bush") {
    made = Shapes::Bush(s, variant);
  } else if (shape == "grassTuft") {
    made = Shapes::GrassTuft(s, variant);
  } else if (shape == "flower") {
    made = Shapes::Flower(s, variant);
  } else if (shape == "tree") {
    made = Shapes::Tree(s, variant);
  } else if (shape == "berry") {
    made = Shapes::Berry(s);
  } else if (shape == "mushroom") {
    made = Shapes::Mushroom(s);
  } else if (shape == "apple") {
    made = Shapes::Apple(s);
  } else if (shape == "chunkGround") {
    made = Shapes::ChunkGround(s, 25, relief);
  } else if (shape == "box") {
    // The plain box shares its corners; the generated one is flat shaded like the rest.
    const auto box = Mesh::Box(Vec3(s));
    made = std::make_unique<Mesh>();
    Builder b(*made);
    // Comparing t + 2 with the count avoids the unsigned underflow that subtracting from an empty
    // list would cause. Triangle keeps the winding of the box.
    for (std::size_t t = 0; t + 2 < box->triangles.size(); t += 3) {
      b.Triangle(box->vertices[box->triangles[t]], box->vertices[box->triangles[t + 1]],
                 box->vertices[box->triangles[t + 2]]);
    }
    b.Finish();
  }
  // Called for both outcomes, since a failed build changes the buffers too.
  MarkChanged();
  if (!made) {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    return false;
  }
  if (part >= 0) {
    // One material's share on its own, so it can be placed (and combined) as an object of
    // its own: a tree's crown apart from its trunk.
    auto alone = std::make_unique<Mesh>();
    // An index past the last sub-mesh is not an error here; the separate mesh just stays empty.
    // CheckSettings is what reports it.
    if (static_cast<std::size_t>(part) < made->SubMeshCount()) {
      CombineMeshes({{made.get(), static_cast<std::size_t>(part), Mat4(1.0f), nullptr}}, *alone);
      // What is left has a single material, so no ranges are needed.
      alone->subMeshes.clear();
    }
    made = std::move(alone);
  }
  // Only the geometry is taken over; the settings of this object stay as they are, so Build can be
  // called again after changing them.
  vertices = std::move(made->vertices);
  normals = std::move(made->normals);
  uv = std::move(made->uv);
  triangles = std::move(made->triangles);
  subMeshes = std::move(made->subMeshes);
  return true;
}

// Reports each unusable setting, replaces it where there is a fallback, then builds the mesh. The
// numeric repairs come first so that Build works with corrected values.
void GeneratedMesh::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  // The negated form also catches NaN, as does the relief check below.
  if (!(size > 0)) {
    problems.push_back({"size", "the size must be above 0, found " + std::to_string(size) + "; 1 is used"});
    size = 1.0f;
  }
  if (level < 1) {
    problems.push_back({"level", "levels count from 1, found " + std::to_string(level) + "; 1 is used"});
    level = 1;
  }
  if (!(relief >= 0)) {
    problems.push_back({"relief", "the relief is 0 (flat) or more, found " + std::to_string(relief) + "; 0.6 is used"});
    relief = 0.6f;
  }
  if (!IsShape(shape)) {
    std::string known;
    for (std::string_view n : ShapeNames) known += (known.empty() ? "" : ", ") + std::string(n);
    problems.push_back({"shape", "unknown shape '" + shape + "'; expected one of " + known + "; the mesh is empty"});
  }
  // The number of parts is known only once the whole shape exists, so it is built with part -1
  // first. For a tree and part 1 the count is 2, so a second build keeps just the crown; part 2
  // would be reported.
  const int wanted = part;
  part = -1;
  Build();
  if (wanted >= 0 && static_cast<std::size_t>(wanted) >= SubMeshCount()) {
    problems.push_back({"part", "the shape '" + shape + "' has " + std::to_string(SubMeshCount()) + " parts (0 to " +
                                    std::to_string(SubMeshCount() - 1) + "), not " + std::to_string(wanted) +
                                    "; the whole shape is used"});
    // Leaves part at -1, which matches the whole shape already built.
    return;
  }
  part = wanted;
  if (part >= 0) Build();
}

void GeneratedMesh::Reflect(Reflection::TypeBuilder<GeneratedMesh>& t) {
  t.Base<Mesh>().With(Reflection::SettingsCheck::Of<&GeneratedMesh::CheckSettings>());
  t.Field("shape", &GeneratedMesh::shape);
  t.Field("level", &GeneratedMesh::level);
  t.Field("size", &GeneratedMesh::size).With(Json::Finite());
  t.Field("variant", &GeneratedMesh::variant);
  // The lower bound is -1 because Build treats a negative part as the whole shape. The upper bound
  // depends on the shape and is checked in CheckSettings.
  t.Field("part", &GeneratedMesh::part).AtLeast(-1);
  t.Field("relief", &GeneratedMesh::relief).With(Json::Finite());
}

}  // namespace Vorn::Engine
