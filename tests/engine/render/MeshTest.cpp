// What a mesh says when its triangles cannot be used: the words that mesh colliders and
// the navigation builder put after "mesh '<name>'".
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace Vorn::Engine {
namespace {

TEST(Mesh, SaysWhichTriangleIndexIsOutOfRangeRatherThanThatItHasNoTriangles) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> triangles;
    std::string problem;
  };
  const Case cases[] = {
      {"valid", {0, 2, 1, 0, 3, 2}, ""},
      {"empty", {}, "has no triangles"},
      {"index past the end",
       {0, 2, 1, 0, 4, 2},
       "has the triangle index 4 at position 4, out of range for its 4 vertices"},
      {"negative index", {-1, 2, 1}, "has the triangle index -1 at position 0, out of range for its 4 vertices"},
      {"incomplete triangle", {0, 2, 1, 0}, "has 4 triangle indices, not a multiple of three"},
  };
  for (const Case& c : cases) {
    auto mesh = Mesh::Plane({1, 1});
    mesh->triangles = c.triangles;
    EXPECT_EQ(mesh->TriangleProblem(), c.problem) << c.what;
    EXPECT_EQ(mesh->IsValid(), c.problem.empty() || c.triangles.empty()) << c.what;
  }
  Mesh none("None");
  none.triangles = {0, 1, 2};
  EXPECT_EQ(none.TriangleProblem(), "has the triangle index 0 at position 0, out of range for its 0 vertices");
}

// The per-frame passes read the bounds and validity worked out once per change; an edit in
// place must reach them through MarkChanged, and a new array even without it.
TEST(Mesh, KeepsItsBoundsAndValidityUntilTheGeometryChanges) {
  auto mesh = Mesh::Box({2, 2, 2});
  EXPECT_TRUE(mesh->IsValidNow());
  EXPECT_EQ(mesh->LocalBounds().extents, Vec3(1));

  for (Vec3& v : mesh->vertices) v *= 3.0f;
  mesh->MarkChanged();
  EXPECT_EQ(mesh->LocalBounds().extents, Vec3(3));

  mesh->vertices = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}};
  EXPECT_EQ(mesh->LocalBounds().extents, Vec3(2, 1, 0));
  EXPECT_FALSE(mesh->IsValidNow()) << "the box's indices name vertices the new array lacks";
  mesh->triangles = {0, 1, 2};
  EXPECT_TRUE(mesh->IsValidNow());
}

}  // namespace
}  // namespace Vorn::Engine
