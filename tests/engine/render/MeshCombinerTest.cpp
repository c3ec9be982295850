// Mesh combining: the merged geometry lands where the sources were drawn, one sub-mesh per
// material; what must stay separate stays; the sources' objects go without taking
// anything else with them; copies of a combined object keep drawing its mesh.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/Instantiate.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::World;

namespace {

// Food that grows back: it keeps its own renderer.
class Regrows final : public Component, public KeepsOwnMesh {};
// Anything besides drawing (a collider, a script).
class Busy final : public Component {};

// Every triangle of `mesh` sub-mesh `sub` as world-space corners through `world`, sorted,
// so two drawings of the same surface compare equal whatever their vertex order.
std::vector<std::array<float, 9>> WorldTriangles(const Mesh& mesh, const Mat4& world, std::size_t sub = 0) {
  std::vector<std::array<float, 9>> out;
  const SubMesh s = mesh.SubMeshAt(sub);
  // Stops before an incomplete triangle at the end of the run. A run of 18 indices from 18 visits
  // t = 18, 21 and so on to 33, which is six triangles.
  for (std::int32_t t = s.indexStart; t + 2 < s.indexStart + s.indexCount; t += 3) {
    std::array<Vec3, 3> corners;
    // The w of 1 makes the matrix's translation apply to the corner.
    for (int k = 0; k < 3; ++k) corners[k] = Vec3(world * Vec4(mesh.vertices[mesh.triangles[t + k]], 1.0f));
    // Start at the smallest corner, keeping the winding.
    const auto first = std::min_element(corners.begin(), corners.end(),
                                        [](const Vec3& a, const Vec3& b) {
                                          return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
                                        }) -
                       corners.begin();
    std::array<float, 9> row{};
    for (int k = 0; k < 3; ++k) {
      // Steps round the triangle cyclically: with `first` at 2 the order is 2, 0, 1. A triangle
      // wound the other way therefore still gives a different row.
      const Vec3& c = corners[(first + k) % 3];
      // Rounds to a thousandth, because the same corner reached through different matrices can
      // differ in its last bits.
      for (int axis = 0; axis < 3; ++axis) row[k * 3 + axis] = std::round(c[axis] * 1000.0f) / 1000.0f;
    }
    out.push_back(row);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class MeshCombinerTest : public Vorn::Testing::WorldTest {
 protected:
  // One box, owned by the fixture, serves every piece, so a test can tell an untouched piece by
  // its mesh still being this pointer.
  std::unique_ptr<Mesh> box = Mesh::Box(Vec3(1));
  Material stone{"Stone"};
  Material leaves{"Leaves"};
  Material bark{"Bark"};

  // The combiner's object: turned and scaled, so a result in the wrong space shows.
  SceneObject& Chunk() {
    SceneObject& chunk = world.Create("Chunk");
    chunk.GetTransform().SetPosition({10, 0, -4});
    chunk.GetTransform().SetEulerAngles({0, 90, 0});
    chunk.GetTransform().SetLocalScale(Vec3(2));
    chunk.AddComponent<MeshFilter>();
    // Stone comes first in the list before anything is merged, which the material order and the
    // piece without a material depend on later.
    chunk.AddComponent<MeshRenderer>().sharedMaterials.emplace_back(&stone);
    chunk.AddComponent<MeshCombiner>();
    return chunk;
  }
  // `at` is a world position, while rotation and scale are inherited from the parent: under the
  // chunk a piece is drawn turned by 90 degrees and twice as large. A null material leaves the
  // list empty instead of adding a null entry.
  SceneObject& Piece(SceneObject& parent, const char* name, const Vec3& at, Material* material) {
    SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<MeshFilter>().mesh.Reset(box.get());
    auto& renderer = o.AddComponent<MeshRenderer>();
    if (material) renderer.sharedMaterials.emplace_back(material);
    return o;
  }
  // Dereferences without checks, so call it only once Combine has given the filter a mesh, and
  // fetch it again after another Combine.
  static const Mesh& Combined(SceneObject& chunk) { return *chunk.GetComponent<MeshFilter>()->mesh.Get(); }
};

TEST_F(MeshCombinerTest, MergesTheSourcesWhereTheyWereDrawnWithOneSubMeshPerMaterial) {
  SceneObject& chunk = Chunk();
  SceneObject& rocks = chunk.CreateChild("Rocks");
  // Sits one level below a group that draws nothing, so the combiner has to look deeper than
  // direct children.
  Piece(rocks, "Rock", {11, 0, -4}, &stone);
  SceneObject& bush = Piece(chunk, "Bush", {8, 1, -2}, &leaves);
  bush.GetTransform().SetEulerAngles({30, 10, 0});
  // The uneven scale stretches normals as well as positions, so the merged normals have to be
  // brought back to unit length, as checked below.
  bush.GetTransform().SetLocalScale({1, 3, 1});
  Piece(chunk, "Pebble", {10, 2, -7}, nullptr);
  Piece(chunk, "Shrub", {12, 1, -6}, &leaves);
  // The expected triangles are gathered before Combine, because afterwards the source objects are
  // gone and their matrices with them.
  std::vector<std::array<float, 9>> stoneDrawn, leavesDrawn;
  for (const char* name : {"Rock", "Pebble"}) {
    auto t = WorldTriangles(*box, world.App().Find(name)->GetTransform().LocalToWorldMatrix());
    stoneDrawn.insert(stoneDrawn.end(), t.begin(), t.end());
  }
  for (const char* name : {"Bush", "Shrub"}) {
    auto t = WorldTriangles(*box, world.App().Find(name)->GetTransform().LocalToWorldMatrix());
    leavesDrawn.insert(leavesDrawn.end(), t.begin(), t.end());
  }
  // Each object's rows arrive sorted, but joining two lists breaks the order that the comparison
  // needs.
  std::sort(stoneDrawn.begin(), stoneDrawn.end());
  std::sort(leavesDrawn.begin(), leavesDrawn.end());

  chunk.GetComponent<MeshCombiner>()->Combine();

  EXPECT_EQ(chunk.GetComponent<MeshCombiner>()->CombinedCount(), 4u);
  const Mesh& mesh = Combined(chunk);
  ASSERT_EQ(mesh.SubMeshCount(), 2u);
  EXPECT_TRUE(mesh.IsValidNow());
  EXPECT_EQ(mesh.TriangleCount(), 4 * box->TriangleCount());
  EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
  const auto& materials = chunk.GetComponent<MeshRenderer>()->sharedMaterials;
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0].Get(), &stone) << "the combiner's own material draws the first sub-mesh";
  EXPECT_EQ(materials[1].Get(), &leaves);
  // Merged vertices are in the chunk's own space. Taking them back through its matrix must give
  // the very triangles the sources drew.
  const Mat4 chunkWorld = chunk.GetTransform().LocalToWorldMatrix();
  EXPECT_EQ(WorldTriangles(mesh, chunkWorld, 0), stoneDrawn) << "the pebble without a material joins the stone";
  EXPECT_EQ(WorldTriangles(mesh, chunkWorld, 1), leavesDrawn);
  for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
               c = mesh.vertices[mesh.triangles[t + 2]];
    // The cross product of two edges points to the side the winding faces, so a positive dot
    // product means winding and stored normal agree.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.triangles[t]]), 0) << "triangle " << t / 3;
    EXPECT_NEAR(glm::length(mesh.normals[mesh.triangles[t]]), 1.0f, 1e-4f);
  }

  // The sources and the group they emptied are gone; one draw per material remains.
  for (const char* name : {"Rock", "Rocks", "Bush", "Pebble", "Shrub"}) {
    EXPECT_EQ(world.App().Find(name), nullptr) << name;
  }
  // Placed 30 above the chunk and looking straight down, so the merged mesh is in view when draw
  // items are collected.
  auto& camera = world.Create("Eye").AddComponent<Camera>();
  camera.GetTransform().SetPosition({10, 30, -4});
  camera.GetTransform().SetEulerAngles({90, 0, 0});
  std::vector<DrawItem> items;
  CollectDrawItems(world.App(), camera, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].indexCount, mesh.SubMeshAt(0).indexCount);
  EXPECT_EQ(items[1].indexStart, mesh.SubMeshAt(1).indexStart);
  EXPECT_EQ(items[1].material, &leaves);
}

TEST_F(MeshCombinerTest, LeavesSeparateWhatMustKeepItsOwnRenderer) {
  // `name` serves both as the object's name, used to find it again afterwards, and as the label in
  // failures. `make` turns an ordinary piece into one that must not be merged; its second argument
  // matters only to the case with two materials.
  struct Case {
    const char* name;
    void (*make)(SceneObject&, Material&);
  };
  const Case cases[] = {
      {"grows back", [](SceneObject& o, Material&) { o.AddComponent<Regrows>(); }},
      {"two materials",
       [](SceneObject& o, Material& second) { o.GetComponent<MeshRenderer>()->sharedMaterials.emplace_back(&second); }},
      {"shadows only",
       [](SceneObject& o, Material&) {
         o.GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
       }},
      {"renderer off", [](SceneObject& o, Material&) { o.GetComponent<MeshRenderer>()->SetEnabled(false); }},
      {"inactive", [](SceneObject& o, Material&) { o.SetActive(false); }},
  };
  SceneObject& chunk = Chunk();
  // The one ordinary source. It shows that Combine did run and merge, so the untouched pieces are
  // not merely the result of doing nothing.
  Piece(chunk, "Rock", {0, 0, 0}, &stone);
  for (const Case& c : cases) c.make(Piece(chunk, c.name, {1, 2, 3}, &leaves), bark);

  chunk.GetComponent<MeshCombiner>()->Combine();

  // Each piece wrongly merged would raise this above 1.
  EXPECT_EQ(chunk.GetComponent<MeshCombiner>()->CombinedCount(), 1u);
  EXPECT_EQ(Combined(chunk).TriangleCount(), box->TriangleCount());
  for (const Case& c : cases) {
    SceneObject* kept = chunk.FindChild(c.name);
    ASSERT_NE(kept, nullptr) << c.name;
    EXPECT_NE(kept->GetComponent<MeshRenderer>(), nullptr) << c.name;
    EXPECT_EQ(kept->GetComponent<MeshFilter>()->mesh.Get(), box.get()) << c.name;
  }
}

TEST_F(MeshCombinerTest, RemovesOnlyWhatDrewTheMergedMesh) {
  SceneObject& chunk = Chunk();
  SceneObject& group = chunk.CreateChild("Group");
  SceneObject& trunk = Piece(group, "Trunk", {3, 0, 3}, &bark);
  SceneObject& apple = Piece(trunk, "Apple", {3, 2, 4}, &leaves);
  // The apple must keep its own renderer although the trunk it hangs from is merged, so the trunk
  // cannot simply take its children with it.
  apple.AddComponent<Regrows>();
  SceneObject& wall = Piece(chunk, "Wall", {-3, 0, 0}, &stone);
  // The extra component keeps the wall's object alive; its mesh is still merged, and only the
  // filter and renderer are removed.
  wall.AddComponent<Busy>();
  SceneObject& lonely = chunk.CreateChild("Lonely");
  Piece(lonely, "Stone", {0, 0, 5}, &stone);

  chunk.GetComponent<MeshCombiner>()->Combine();

  // Trunk, Wall and Stone. The apple is left out, and the groups have nothing to merge.
  EXPECT_EQ(chunk.GetComponent<MeshCombiner>()->CombinedCount(), 3u);
  EXPECT_EQ(world.App().Find("Trunk"), nullptr);
  EXPECT_EQ(world.App().Find("Lonely"), nullptr) << "a group left empty goes";
  ASSERT_EQ(apple.Parent(), &group) << "the apple under the merged trunk moves up and stays";
  // The move to a new parent must keep the world position; the small tolerance covers the
  // recomputed local transform.
  EXPECT_LT(glm::distance(apple.GetTransform().Position(), Vec3(3, 2, 4)), 1e-5f);
  EXPECT_TRUE(apple.IsAlive());
  ASSERT_TRUE(wall.IsAlive()) << "the wall's other work goes on";
  EXPECT_NE(wall.GetComponent<Busy>(), nullptr);
  EXPECT_EQ(wall.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(wall.GetComponent<MeshFilter>(), nullptr);
}

TEST_F(MeshCombinerTest, AMirroredSourceStaysWoundOutward) {
  SceneObject& chunk = Chunk();
  SceneObject& mirrored = Piece(chunk, "Mirrored", {0, 0, 0}, &stone);
  // A negative scale on one axis turns triangles inside out, so the combiner has to reverse their
  // corner order when it bakes this transform in.
  mirrored.GetTransform().SetLocalScale({-1, 1, 1});
  chunk.GetComponent<MeshCombiner>()->Combine();
  const Mesh& mesh = Combined(chunk);
  ASSERT_EQ(mesh.TriangleCount(), box->TriangleCount());
  const Vec3 centre = mesh.LocalBounds().center;
  for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
               c = mesh.vertices[mesh.triangles[t + 2]];
    // A box is convex, so outward at any triangle is the direction from the box's centre to the
    // triangle's middle. Using that instead of the stored normals means normals flipped together
    // with the winding cannot hide a mistake. The chunk's own scale is positive, so checking in
    // its local space is enough.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
  }
}

TEST_F(MeshCombinerTest, CopiesOfTheCombinedObjectKeepDrawingItAfterTheOriginalIsGone) {
  SceneObject& chunk = Chunk();
  Piece(chunk, "Rock", {10, 0, -4}, &stone);
  chunk.GetComponent<MeshCombiner>()->Combine();
  // Read now, since the chunk is destroyed before the comparison.
  const std::size_t triangles = Combined(chunk).TriangleCount();
  SceneObject& copy = Instantiate(chunk, world.GetScene(), Vec3(100, 0, 0), Quat(1, 0, 0, 0));
  world.App().DestroyImmediate(chunk);
  world.Step(2);
  // Stepping and releasing come before the check, so a mesh tied to the original's lifetime would
  // be gone by the time the copy is asked for it.
  world.App().ReleaseDestroyed();
  const Mesh* drawn = copy.GetComponent<MeshFilter>()->mesh.Get();
  ASSERT_NE(drawn, nullptr) << "the copy lost the merged mesh with the original";
  EXPECT_EQ(drawn->TriangleCount(), triangles);
  EXPECT_EQ(copy.GetComponent<MeshRenderer>()->sharedMaterials.size(), 1u);
}

TEST_F(MeshCombinerTest, ASecondCombineKeepsWhatTheFirstMerged) {
  SceneObject& chunk = Chunk();
  Piece(chunk, "Rock", {0, 0, 0}, &stone);
  chunk.GetComponent<MeshCombiner>()->Combine();
  // The rock's object went with the first Combine, so its triangles now exist only in the chunk's
  // own mesh. The second run has to take that mesh in along with the bush.
  Piece(chunk, "Bush", {0, 3, 0}, &leaves);
  chunk.GetComponent<MeshCombiner>()->Combine();
  EXPECT_EQ(Combined(chunk).TriangleCount(), 2 * box->TriangleCount());
  EXPECT_EQ(Combined(chunk).SubMeshCount(), 2u);
}

TEST_F(MeshCombinerTest, SaysWhatIsMissingOnItsOwnObject) {
  SceneObject& bare = world.Create("Bare");
  // With neither a filter nor a renderer, Combine has to return after logging, and the message
  // names the object so it can be found in a scene.
  bare.AddComponent<MeshCombiner>().Combine();
  EXPECT_TRUE(world.LogLines().Contains("MeshCombiner on 'Bare' needs a mesh filter and a mesh renderer"));
}

// What the culling passes read is worked out again when the mesh or any transform above it
// moves, and only then.
TEST(RendererBounds, FollowTheObjectsPoseAndTheMeshsChanges) {
  World world;
  auto box = Mesh::Box(Vec3(2));
  SceneObject& parent = world.Create("Parent");
  SceneObject& child = parent.CreateChild("Child");
  child.AddComponent<MeshFilter>().mesh.Reset(box.get());
  auto& renderer = child.AddComponent<MeshRenderer>();
  // Bounds are read before the first change and after each one, so a value kept too long would
  // show.
  EXPECT_EQ(renderer.WorldBounds().center, Vec3(0));
  // Moves the parent only; the child's local transform stays as it was, yet its bounds must
  // follow.
  parent.GetTransform().SetPosition({5, 0, 0});
  EXPECT_EQ(renderer.WorldBounds().center, Vec3(5, 0, 0));
  parent.GetTransform().SetLocalScale(Vec3(3));
  // A box of side 2 has extents of 1, and the parent's scale makes them 3.
  EXPECT_EQ(renderer.WorldBounds().extents, Vec3(3));
  for (Vec3& v : box->vertices) v.y += 10;
  // Writing to the vertex array directly gives the mesh no call to notice it by, so the edit has
  // to be announced. The shift of 10 is scaled by the parent to 30.
  box->MarkChanged();
  EXPECT_EQ(renderer.WorldBounds().center, Vec3(5, 30, 0));
}

TEST(SubMeshes, ARunOutsideTheIndicesIsNamed) {
  auto mesh = Mesh::Box(Vec3(1));
  // The second run ends at 18 + 21 = 39, past the 36 indices. 21 is a multiple of 3, so the
  // overrun is its only fault, and the message counts sub-meshes from zero.
  mesh->subMeshes = {{0, 18}, {18, 21}};
  EXPECT_FALSE(mesh->IsValid());
  EXPECT_EQ(mesh->TriangleProblem(), "has sub-mesh 1 at indices 18 to 39, not whole triangles inside its 36 indices");
  // Now the second run ends exactly at 36, which is allowed.
  mesh->subMeshes = {{0, 18}, {18, 18}};
  EXPECT_TRUE(mesh->IsValid());
  EXPECT_EQ(mesh->SubMeshAt(5), (SubMesh{18, 18})) << "slots past the last draw the last again";
}

}  // namespace
