// The framework's small utilities: components by interface, a random list element, the
// volume of a mesh, and stepping through an enumeration.

#include <gtest/gtest.h>

#include "core/base/Extensions.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/audio/Audio.h"
#include "engine/render/Mesh.h"
#include "support/Graph.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Base::Extensions;
using Engine::Vec3;

namespace {

// Exercises helpers that list an object's components by type, draw a random list element, compute
// a mesh's volume and step through an enumeration. The component lookup needs a world with a
// spawned object, while the rest work on plain values. The enumeration declared here becomes
// steppable through the EnumValues specialisation that follows, which has to come before the first
// use of the step functions. Small mesh builders supply the volume cases with shapes whose volume
// is known.
enum class Side { Left, Middle = 5, Right };

}  // namespace

template <>
struct Vorn::Core::Base::Extensions::EnumValues<Side> {
  // The language cannot list enumerators itself, so they are given by hand. The values are 0, 5
  // and 6, so stepping has to go by position in this array: adding one to Left would give 1, which
  // is no declared value.
  static constexpr std::array values{Side::Left, Side::Middle, Side::Right};
};

namespace {

class ExtensionsTest : public Testing::WorldTest {};

}  // namespace

TEST_F(ExtensionsTest, ComponentsWithAnInterfaceComeInComponentOrderByStaticOrRunTimeType) {
  Testing::GraphBuilder g;
  // The audio source is not a core node, which gives the filters something to leave out. It is
  // added first, so a lookup that ignored the type would show at once.
  g.Object().AddComponent<Engine::AudioSource>();
  auto& update = g.Component<Core::Components::UpdateHandler>();
  auto& transform = g.Component<Core::Components::TransformComponent>();
  auto& object = world.Spawn(g.Release());

  const auto nodes = SceneObjectExtensions::GetComponentsWithInterface<Core::Base::Interfaces::ICoreNode>(object);
  EXPECT_EQ(nodes, (std::vector<Core::Base::Interfaces::ICoreNode*>{&update, &transform}));

  const auto& coreComponent = Engine::Reflection::Registry::Global().Require<Core::Base::CoreComponent>();
  EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface(object, coreComponent),
            (std::vector<Engine::Component*>{&update, &transform}));
  const auto& node = Engine::Reflection::Registry::Global().Require<Core::Base::Interfaces::ICoreNode>();
  EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface(object, node),
            (std::vector<Engine::Component*>{&update, &transform}))
      << "an interface given at run time";
  const auto& graph = Engine::Reflection::Registry::Global().Require<Core::Base::Interfaces::ICoreGraph>();
  EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface(object, graph),
            (std::vector<Engine::Component*>{object.GetComponent<Core::Base::CoreEntity>()}));
  const auto& audio = Engine::Reflection::Registry::Global().Require<Engine::AudioSource>();
  EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface(object, audio).size(), 1u);

  world.App().DestroyImmediate(update);
  EXPECT_EQ(SceneObjectExtensions::GetComponentsWithInterface(object, coreComponent),
            (std::vector<Engine::Component*>{&transform}))
      << "a destroyed component is not listed";
  // An object without a match gives an empty list, not an error.
  EXPECT_TRUE(SceneObjectExtensions::GetComponentsWithInterface<Core::Base::CoreEntity>(world.Create()).empty());
}

TEST(ListExtensionsRandom, DrawsEveryIndexFromTheGivenGeneratorAndRefusesAnEmptyList) {
  Engine::Random random(7);
  EXPECT_EQ(ListExtensions::Random(std::vector<std::string>{"only"}, random), "only");

  const std::vector<int> list{10, 20, 30, 40};
  std::vector<int> seen, again;
  // The chance that a given one of four elements is missing from 200 even draws is 0.75 to the
  // power 200, about 1e-25. The fixed seed also makes the outcome repeatable.
  for (int i = 0; i < 200; ++i) seen.push_back(ListExtensions::Random(list, random));
  for (int value : list) EXPECT_NE(std::count(seen.begin(), seen.end(), value), 0) << value << " is drawn";
  // Replays the calls from the start in the same order. The draw from the one-element list is
  // repeated because it may advance the generator too, which would shift the later draws.
  random.Seed(7);
  (void)ListExtensions::Random(std::vector<std::string>{"only"}, random);
  for (int i = 0; i < 200; ++i) again.push_back(ListExtensions::Random(list, random));
  EXPECT_EQ(seen, again) << "the same seed draws the same elements";

  EXPECT_THROW((void)ListExtensions::Random(std::vector<int>{}, random), std::out_of_range);
}

namespace {

// The box turned inside out: every triangle wound the other way.
std::unique_ptr<Engine::Mesh> Inward(std::unique_ptr<Engine::Mesh> mesh) {
  // Written as j + 2 < size because size - 2 would wrap around on an empty list. Swapping two
  // corners of a triangle reverses its winding and so the sign of its signed volume.
  for (std::size_t j = 0; j + 2 < mesh->triangles.size(); j += 3)
    std::swap(mesh->triangles[j + 1], mesh->triangles[j + 2]);
  return mesh;
}

std::unique_ptr<Engine::Mesh> Moved(std::unique_ptr<Engine::Mesh> mesh, const Vec3& by) {
  for (Vec3& v : mesh->vertices) v += by;
  return mesh;
}

// A corner tetrahedron with legs of 1: volume 1/6.
std::unique_ptr<Engine::Mesh> Tetrahedron() {
  auto mesh = std::make_unique<Engine::Mesh>("Tetrahedron");
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The four faces are all wound outward. Seen from the origin, the three faces that touch it
  // enclose nothing, so the slanted face 1, 2, 3 alone accounts for the 1/6.
  mesh->triangles = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  return mesh;
}

}  // namespace

TEST(MeshExtensionsVolume, IsTheEnclosedVolumeWhereverTheMeshSitsAndHoweverItIsWound) {
  struct Case {
    const char* name;
    std::unique_ptr<Engine::Mesh> mesh;
    float volume;
  };
  // A plain array lets each unique_ptr be built in place; a vector's initializer list would have
  // to copy them.
  Case cases[] = {
      {"unit cube", Engine::Mesh::Box({1, 1, 1}), 1.0f},
      {"unit cube wound inward", Inward(Engine::Mesh::Box({1, 1, 1})), 1.0f},
      {"2 x 3 x 4 box", Engine::Mesh::Box({2, 3, 4}), 24.0f},
      {"box far from the origin", Moved(Engine::Mesh::Box({1, 2, 1}), {100, -50, 7}), 2.0f},
      {"tetrahedron", Tetrahedron(), 1.0f / 6.0f},
      {"no triangles", std::make_unique<Engine::Mesh>("Empty"), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MeshExtensions::VolumeOfMesh(*c.mesh), c.volume, 1e-4f) << c.name;
  }
  // With the last argument at the origin this is a · (b × c) / 6, which for the three unit axes is
  // 1/6. The order of the corners sets the sign.
  EXPECT_NEAR(MeshExtensions::SignedVolumeOfTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}), 1.0f / 6.0f, 1e-6f);
}

TEST(MeshExtensionsVolume, ABrokenIndexListIsRefusedWithTheMeshNamed) {
  auto outOfRange = Engine::Mesh::Box({1, 1, 1}, "Crate");
  outOfRange->triangles[4] = 99;
  auto ragged = Engine::Mesh::Box({1, 1, 1}, "Crate");
  // One index fewer leaves a count that is not a multiple of three, so the last triangle is
  // incomplete.
  ragged->triangles.pop_back();
  for (const Engine::Mesh* mesh : {outOfRange.get(), ragged.get()}) {
    try {
      (void)MeshExtensions::VolumeOfMesh(*mesh);
      ADD_FAILURE() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("'Crate'"), std::string::npos) << e.what();
    }
  }
}

TEST(EnumExtensions, NextAndPrevStepThroughTheDeclaredValuesAndWrapAround) {
  EXPECT_EQ(EnumExtensions::Next(Side::Left), Side::Middle);
  EXPECT_EQ(EnumExtensions::Next(Side::Middle), Side::Right);
  EXPECT_EQ(EnumExtensions::Next(Side::Right), Side::Left);
  EXPECT_EQ(EnumExtensions::Prev(Side::Left), Side::Right);
  EXPECT_EQ(EnumExtensions::Prev(Side::Right), Side::Middle);
  // 3 lies between Left (0) and Middle (5) but is not declared, so it has no position to step from
  // and is refused, not rounded to a neighbour.
  EXPECT_THROW((void)EnumExtensions::Next(static_cast<Side>(3)), std::invalid_argument);
}
