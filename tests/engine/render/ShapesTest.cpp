// Generated meshes: every shape is valid, flat shaded, closed and wound outward; creatures
// grow features and size with their level; the mesh asset builds its geometry from its
// settings and reports bad ones with file and path.
#include <array>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Shapes.h"
#include "support/World.h"

using namespace Vorn::Engine;

namespace {

using Point = std::array<float, 3>;

// Flat shading gives neighbouring triangles separate vertices at the same place, so an index
// cannot identify a shared corner and the position does instead. The comparison is exact: corners
// that differ by a rounding error count as different points.
Point Key(const Vec3& v) {
  return {v.x, v.y, v.z};
}

// Every edge walked one way by a triangle is walked the other way by another: no holes,
// no flipped faces.
std::string OpenEdges(const Mesh& mesh) {
  // Counts how often each edge is walked in each direction, keyed by its start and end points.
  std::map<std::pair<Point, Point>, int> edges;
  // Writing the bound as t + 2 < size skips an incomplete last triangle, and for an empty list it
  // avoids the unsigned wrap that size - 2 would bring.
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Point a = Key(mesh.vertices[mesh.triangles[t + k]]);
      const Point b = Key(mesh.vertices[mesh.triangles[t + (k + 1) % 3]]);
      ++edges[{a, b}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    // The counts must be equal, not just present, because parts that touch can share an edge: two
    // walks one way need two the other. The edge of a hole has no opposite, and a flipped face
    // walks its edges the same way as its neighbours.
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) ++open;
  }
  return open == 0 ? "" : std::to_string(open) + " edges without a matching opposite";
}

// Adds up the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// mesh the parts outside it cancel, wherever the origin lies, and the sum is positive when the
// faces wind outward. The result means little for an open mesh.
float SignedVolume(const Mesh& mesh) {
  // Summed in double because large terms of opposite sign cancel, which would cost a float sum
  // precision.
  double volume = 0;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vec3& a = mesh.vertices[mesh.triangles[t]];
    const Vec3& b = mesh.vertices[mesh.triangles[t + 1]];
    const Vec3& c = mesh.vertices[mesh.triangles[t + 2]];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(volume);
}

// Each vertex carries the normal of its own triangle.
bool FlatShaded(const Mesh& mesh) {
  // The sizes are compared first because the loop below reads normals with vertex indices.
  if (mesh.normals.size() != mesh.vertices.size()) return false;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vec3& a = mesh.vertices[mesh.triangles[t]];
    const Vec3 n =
        glm::normalize(glm::cross(mesh.vertices[mesh.triangles[t + 1]] - a, mesh.vertices[mesh.triangles[t + 2]] - a));
    for (int k = 0; k < 3; ++k) {
      // Both vectors have length one, so the dot product is the cosine of the angle between them;
      // 0.999 allows about 2.6 degrees.
      if (glm::dot(mesh.normals[mesh.triangles[t + k]], n) < 0.999f) return false;
    }
  }
  return true;
}

// Gathers the checks for a closed shape. The trace puts the shape's name into each failure, which
// matters when a loop runs this over many levels. The volume's sign is only a proof of winding
// together with the closed-edge check before it.
void ExpectSolid(const Mesh& mesh, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(mesh.TriangleProblem(), "");
  EXPECT_EQ(OpenEdges(mesh), "");
  EXPECT_GT(SignedVolume(mesh), 0.0f) << "wound outward";
  EXPECT_TRUE(FlatShaded(mesh));
  EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
}

}  // namespace

TEST(Shapes, EveryClosedShapeIsValidFlatShadedAndWoundOutward) {
  ExpectSolid(*Shapes::Icosphere(0.5f, 0), "icosahedron");
  ExpectSolid(*Shapes::Icosphere(0.5f, 2), "icosphere");
  ExpectSolid(*Shapes::Egg(1.0f), "egg");
  ExpectSolid(*Shapes::Cylinder(0.5f, 2.0f, 3), "three-sided cylinder");
  ExpectSolid(*Shapes::Cylinder(0.5f, 2.0f, 16), "cylinder");
  ExpectSolid(*Shapes::SlotTile(1.0f, 0.1f, 0.2f), "slot tile");
  ExpectSolid(*Shapes::SlotTile(1.0f, 0.1f, 0.0f), "square slot tile");
  // A corner radius of 5 is far beyond half the tile's side of 1, so it has to be limited, or the
  // corners would overlap and the outline would cross itself.
  ExpectSolid(*Shapes::SlotTile(1.0f, 0.1f, 5.0f), "slot tile rounded to a disc");
  for (int level = 1; level <= 26; ++level) {
    ExpectSolid(*Shapes::Creature(level), "creature of level " + std::to_string(level));
  }
}

TEST(Shapes, ShapesHaveTheSizeAsked) {
  // Extents are half sizes. The icosphere is given its radius, which equals the extent, while the
  // egg is given its full height, hence the doubling below.
  const Bounds sphere = Shapes::Icosphere(2.0f, 2)->ComputeBounds();
  EXPECT_NEAR(sphere.extents.y, 2.0f, 1e-4f);
  const Bounds egg = Shapes::Egg(3.0f)->ComputeBounds();
  EXPECT_NEAR(egg.extents.y * 2, 3.0f, 1e-3f);
  EXPECT_LT(egg.extents.x, egg.extents.y) << "taller than wide";
  const Bounds tile = Shapes::SlotTile(2.0f, 0.2f, 0.3f)->ComputeBounds();
  EXPECT_NEAR(tile.Max().y, 0.0f, 1e-5f) << "its top is at the origin's height";
  EXPECT_NEAR(tile.extents.x, 1.0f, 1e-5f);
  // Bad sizes fall back to a usable shape rather than an empty or inverted one.
  EXPECT_GT(SignedVolume(*Shapes::Cylinder(-1.0f, std::numeric_limits<float>::quiet_NaN())), 0.0f);
}

TEST(Shapes, TheGroundIsAnUpwardGridOfTheSizeAsked) {
  const auto ground = Shapes::Ground(10.0f, 4);
  EXPECT_EQ(ground->TriangleProblem(), "");
  // Four cells along each side make 16 squares of two triangles each, 32 in all. The grid is
  // centred on the origin, so a side of 10 gives extents of 5.
  EXPECT_EQ(ground->TriangleCount(), 32u);
  for (const Vec3& n : ground->normals) EXPECT_EQ(n, Math::Up);
  const Bounds b = ground->ComputeBounds();
  EXPECT_NEAR(b.extents.x, 5.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 5.0f, 1e-5f);
  EXPECT_EQ(b.extents.y, 0.0f);
}

TEST(Shapes, CreaturesGrowFeaturesAndSizeWithLevelSoNoTwoLevelsLookAlike) {
  const Shapes::CreatureFeatures first = Shapes::FeaturesOf(1);
  EXPECT_EQ(first.Count(), 0) << "level 1 is a plain body";
  const Shapes::CreatureFeatures last = Shapes::FeaturesOf(26);
  EXPECT_GT(last.horns, 0);
  EXPECT_GT(last.wings, 0);
  EXPECT_GT(last.spikes, 0);
  EXPECT_GT(last.crest, 0);
  float height = 0;
  std::size_t triangles = 0;
  for (int level = 1; level <= 26; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto mesh = Shapes::Creature(level);
    const Bounds b = mesh->ComputeBounds();
    // Height must rise strictly at every level, while the triangle and feature counts may stay
    // level between the steps where something new grows.
    EXPECT_GT(b.extents.y, height) << "taller than the level below";
    EXPECT_GE(mesh->TriangleCount(), triangles) << "never fewer parts than the level below";
    // At level 1 this asks for the features of level 0, so FeaturesOf has to give an answer below
    // the first level too.
    EXPECT_GE(Shapes::FeaturesOf(level).Count(), Shapes::FeaturesOf(level - 1).Count());
    height = b.extents.y;
    triangles = mesh->TriangleCount();
  }
  EXPECT_GT(Shapes::Creature(26)->TriangleCount(), 2 * Shapes::Creature(1)->TriangleCount());
  // Tiers change the outline, not only the scale: level 14 grows wings out to the sides.
  const Bounds wingless = Shapes::Creature(13)->ComputeBounds();
  const Bounds winged = Shapes::Creature(14)->ComputeBounds();
  // Dividing width by height cancels any uniform scaling, so a creature that merely grew would
  // keep its ratio. The winged one has to be more than 20 percent wider in proportion.
  EXPECT_GT(winged.extents.x / winged.extents.y, wingless.extents.x / wingless.extents.y * 1.2f);
}

TEST(GeneratedMesh, TheAssetBuildsItsGeometryFromItsSettings) {
  Vorn::Testing::World world;
  AssetDatabase assets;
  const char* text =
      R"({"format": "vorn.asset", "version": 1, "type": "Vorn.Engine.GeneratedMesh",
          "fields": {"shape": "creature", "level": 7, "size": 2}})";
  auto* mesh = dynamic_cast<GeneratedMesh*>(assets.LoadAsset("Seven", text, "Seven.asset.json"));
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(assets.Issues().empty());
  // The same level and size passed straight to the generator. The vertices are compared exactly,
  // so loading must use the same inputs and the generator must repeat itself bit for bit.
  const auto expected = Shapes::Creature(7, 2);
  EXPECT_EQ(mesh->vertices, expected->vertices);
  EXPECT_EQ(mesh->triangles, expected->triangles);

  for (std::string_view shape : GeneratedMesh::ShapeNames) {
    GeneratedMesh m;
    m.shape = std::string(shape);
    EXPECT_TRUE(m.Build()) << shape;
    // The two grounds are open sheets whose border edges have no opposite, so the closed-shape
    // checks cannot hold for them and only their indices are checked.
    if (shape == "ground" || shape == "chunkGround") {
      EXPECT_EQ(m.TriangleProblem(), "");
    } else {
      ExpectSolid(m, std::string(shape));
    }
  }
}

TEST(GeneratedMesh, BadSettingsAreReportedWithFileAndPath) {
  Vorn::Testing::World world;
  AssetDatabase assets;
  struct Case {
    const char* fields;
    const char* issue;
    // Whether the mesh is left without triangles. An unknown shape leaves nothing to build, while
    // a refused number is replaced by a usable one and the shape is still made.
    bool empty;
  };
  const Case cases[] = {
      {R"({"shape": "cube"})",
       "Bad.asset.json: $.fields.shape: unknown shape 'cube'; expected one of icosphere, egg, cylinder", true},
      {R"({"shape": "egg", "size": -2})", "Bad.asset.json: $.fields.size: the size must be above 0", false},
      {R"({"shape": "egg", "size": null})", "Bad.asset.json: $.fields.size: expected a finite number", false},
      {R"({"shape": "creature", "level": 0})", "Bad.asset.json: $.fields.level: levels count from 1", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Without this, an issue left from an earlier case could satisfy the search for this one.
    assets.ClearIssues();
    const std::string text =
        R"({"format": "vorn.asset", "version": 1, "type": "Vorn.Engine.GeneratedMesh", "fields": )" +
        std::string(c.fields) + "}";
    // Each case loads under its own name but with the same file path, which is what the expected
    // texts start with.
    auto* mesh = dynamic_cast<GeneratedMesh*>(assets.LoadAsset("Bad" + std::to_string(n++), text, "Bad.asset.json"));
    ASSERT_NE(mesh, nullptr) << c.fields;
    std::string issues;
    for (const LoadIssue& issue : assets.Issues()) issues += issue.Text() + "\n";
    // Searched for as a part of the text, because the message for an unknown shape goes on listing
    // names after those quoted in the case.
    EXPECT_NE(issues.find(c.issue), std::string::npos) << c.fields << "\n" << issues;
    EXPECT_EQ(mesh->triangles.empty(), c.empty) << c.fields << ": a refused size or level still builds";
  }
}

// The level's victims, plants and food: each part of its own material a sub-mesh, standing
// on the ground, about as tall as asked.
TEST(Shapes, LevelArtStandsOnTheGroundWithASubMeshPerMaterial) {
  struct Case {
    const char* shape;
    std::size_t materials;
  };
  const Case cases[] = {{"critter", 2}, {"bird", 2}, {"beetle", 2}, {"bush", 1},     {"grassTuft", 1},
                        {"flower", 3},  {"tree", 2}, {"berry", 2},  {"mushroom", 2}, {"apple", 2}};
  for (const Case& c : cases) {
    GeneratedMesh mesh;
    mesh.shape = c.shape;
    mesh.size = 2.0f;
    ASSERT_TRUE(mesh.Build()) << c.shape;
    EXPECT_EQ(mesh.SubMeshCount(), c.materials) << c.shape;
    const Bounds b = mesh.ComputeBounds();
    // A tolerance of 0.12 at size 2 leaves room for rounded or uneven undersides. The top has to
    // lie between 0.7 and 2.4, so roughly a third to a little over the size asked.
    EXPECT_NEAR(b.Min().y, 0.0f, 0.12f) << c.shape << " floats or sinks";
    EXPECT_GT(b.Max().y, 0.7f) << c.shape;
    EXPECT_LT(b.Max().y, 2.4f) << c.shape;
    // Each material's part alone, as `part` makes it for objects of their own.
    std::size_t total = 0;
    for (std::size_t part = 0; part < c.materials; ++part) {
      GeneratedMesh alone;
      alone.shape = c.shape;
      alone.size = 2.0f;
      alone.part = static_cast<int>(part);
      ASSERT_TRUE(alone.Build());
      EXPECT_EQ(alone.SubMeshCount(), 1u);
      // A sub-mesh counts indices, three for each triangle. Equal numbers mean the part built
      // alone has as many triangles as its share of the whole shape.
      EXPECT_EQ(alone.TriangleCount() * 3, static_cast<std::size_t>(mesh.SubMeshAt(part).indexCount)) << c.shape;
      total += alone.TriangleCount();
    }
    // The parts together account for the whole mesh, so no triangle lies outside the sub-meshes or
    // is counted in two of them.
    EXPECT_EQ(total, mesh.TriangleCount()) << c.shape;
  }
  // Variants are other plants; the same variant is the same plant.
  EXPECT_NE(Shapes::Bush(1, 1)->vertices, Shapes::Bush(1, 2)->vertices);
  // Variation has to come from the variant number alone: any randomness that differed between
  // calls would break this exact comparison.
  EXPECT_EQ(Shapes::Tree(1, 3)->vertices, Shapes::Tree(1, 3)->vertices);
}

TEST(Shapes, ChunkGroundRollsGentlyAndTilesWithoutASeam) {
  const auto ground = Shapes::ChunkGround(50, 25, 0.6f);
  EXPECT_EQ(ground->TriangleProblem(), "");
  // A side of 50 in 25 cells gives squares of 2 units, two triangles each, so 1250 in all.
  EXPECT_EQ(ground->TriangleCount(), 25u * 25u * 2u);
  const Bounds b = ground->ComputeBounds();
  EXPECT_NEAR(b.extents.x, 25.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 25.0f, 1e-4f);
  EXPECT_GT(b.extents.y, 0.1f) << "no variation";
  EXPECT_LT(b.extents.y, 0.6f) << "more than gentle";
  // An upward part of 0.9 in a unit normal means a slope of at most about 26 degrees.
  for (std::size_t i = 0; i < ground->normals.size(); ++i) EXPECT_GT(ground->normals[i].y, 0.9f) << "a steep facet";
  // Opposite edges meet: the next tile carries on at the same height.
  for (int step = 0; step <= 25; ++step) {
    // Walks the grid points along an edge: step 0 is -25, each step adds 2, and step 25 ends at
    // 25.
    const float along = -25.0f + 2.0f * static_cast<float>(step);
    EXPECT_NEAR(Shapes::ChunkGroundHeight(-25, along), Shapes::ChunkGroundHeight(25, along), 1e-4f) << along;
    EXPECT_NEAR(Shapes::ChunkGroundHeight(along, -25), Shapes::ChunkGroundHeight(along, 25), 1e-4f) << along;
  }
  for (const Vec3& v : ground->vertices) {
    // Ties the mesh to the height function, so that the edge checks made on the function above
    // also hold for the mesh. The function is called without an amplitude here and has to agree
    // with the 0.6 the mesh was given.
    EXPECT_NEAR(v.y, Shapes::ChunkGroundHeight(v.x, v.z), 1e-5f);
  }
  const Bounds flat = Shapes::ChunkGround(50, 4, 0.0f)->ComputeBounds();
  EXPECT_EQ(flat.extents.y, 0.0f);
}

TEST(GeneratedMesh, APartTheShapeLacksIsReportedAndTheWholeShapeKept) {
  Vorn::Testing::World world;
  AssetDatabase assets;
  const std::string text =
      R"({"format": "vorn.asset", "version": 1, "type": "Vorn.Engine.GeneratedMesh",
          "fields": {"shape": "tree", "part": 4}})";
  auto* mesh = dynamic_cast<GeneratedMesh*>(assets.LoadAsset("Tree", text, "Tree.asset.json"));
  ASSERT_NE(mesh, nullptr);
  // Stops the test unless there is exactly one issue, because the next line reads the first.
  ASSERT_EQ(assets.Issues().size(), 1u);
  EXPECT_NE(assets.Issues()[0].Text().find("Tree.asset.json: $.fields.part: the shape 'tree' has 2 parts (0 to 1), "
                                           "not 4; the whole shape is used"),
            std::string::npos)
      << assets.Issues()[0].Text();
  // Both of the tree's materials are still there, so the refused part number did not narrow the
  // shape.
  EXPECT_EQ(mesh->SubMeshCount(), 2u);
}
