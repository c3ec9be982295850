// Engine-object components: each hands one engine object to injected actions and checks
// its required setting when its scene object is created.

#include <gtest/gtest.h>

#include "core/components/AudioComponent.h"
#include "core/components/CameraComponent.h"
#include "core/components/ParticleSystemComponent.h"
#include "core/components/RigidbodyComponent.h"
#include "core/components/TrailRendererComponent.h"
#include "core/components/TransformComponent.h"
#include "core/components/VolumeProfileComponent.h"
#include "support/Graph.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Components;
using Testing::GraphBuilder;

namespace {

// Spawns components that hold an engine object and checks what they report or pick up at that
// moment. The parameterized test runs once for each type name and message pair listed below,
// leaves the setting empty and expects a single error. The other tests fill references in first,
// because the check and the choice of camera happen when the object is spawned. They also cover
// references whose target has been destroyed.
struct RequiredSetting {
  const char* type;
  const char* message;
};

class EngineObjectComponents : public Testing::WorldTest {};

// Each parameter runs as a test of its own with a new fixture, so errors from one component do not
// count toward the next.
class RequiredSettingTest : public Testing::WorldTest, public ::testing::WithParamInterface<RequiredSetting> {};

}  // namespace

TEST_P(RequiredSettingTest, AnEmptySettingIsReportedAndTheComponentStays) {
  GraphBuilder g("Holder");
  // The component's type is known only by name here, so the node is created through the registry
  // instead of a template argument.
  auto* node = g.Entity().CreateNode(*Engine::Reflection::Registry::Global().Find(GetParam().type));
  ASSERT_NE(node, nullptr);
  auto& object = world.Spawn(g.Release());
  const auto errors = world.LogLines().Texts(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
  EXPECT_EQ(object.ComponentCount(), 3u) << "transform, entity and the component stay";
}

INSTANTIATE_TEST_SUITE_P(
    Components, RequiredSettingTest,
    ::testing::Values(RequiredSetting{"Vorn.Core.Components.RigidbodyComponent", "Rigidbody not set"},
                      RequiredSetting{"Vorn.Core.Components.AudioComponent", "AudioSource not set"},
                      RequiredSetting{"Vorn.Core.Components.ParticleSystemComponent", "particleSystem is not set"},
                      RequiredSetting{"Vorn.Core.Components.TrailRendererComponent", "TrailRenderer not set"},
                      RequiredSetting{"Vorn.Core.Components.VolumeProfileComponent", "volume not set"}),
    [](const auto& info) {
      // Test names may not contain dots, so only the part after the last one is kept:
      // "Vorn.Core.Components.AudioComponent" becomes "AudioComponent".
      std::string name = info.param.type;
      return name.substr(name.rfind('.') + 1);
    });

TEST_F(EngineObjectComponents, ASetSettingPassesTheCheckAndADestroyedOneCountsAsEmpty) {
  // Adding the component to an inert object does not run its check yet, which leaves time to set
  // the reference before Spawn.
  auto holder = Testing::World::Inert("Holder");
  auto& trail = holder->AddComponent<Engine::TrailRenderer>();
  auto& component = holder->AddComponent<TrailRendererComponent>();
  component.TrailRenderer.Reset(&trail);
  world.Spawn(std::move(holder));
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());

  auto other = Testing::World::Inert("Other");
  auto& doomed = world.Create("Doomed").AddComponent<Engine::TrailRenderer>();
  auto& late = other->AddComponent<TrailRendererComponent>();
  late.TrailRenderer.Reset(&doomed);
  // The reference was set while the trail was alive, and its owner goes before the component is
  // spawned. The check must therefore ask whether the target still exists, not just whether
  // something was assigned.
  world.App().DestroyImmediate(doomed.Owner());
  world.Spawn(std::move(other));
  EXPECT_TRUE(world.LogLines().Contains("TrailRenderer not set"));
}

TEST_F(EngineObjectComponents, TransformComponentHoldsItsOwnObjectsTransform) {
  GraphBuilder g;
  auto& component = g.Component<TransformComponent>();
  // The transform is picked up when the object is spawned, so before that the component gives
  // null.
  EXPECT_EQ(component.Transform(), nullptr);
  world.Spawn(g.Release());
  EXPECT_EQ(component.Transform(), &component.GetTransform());
}

TEST_F(EngineObjectComponents, CameraComponentTakesTheMainCameraOnlyWhenAskedTo) {
  auto& mainObject = world.Create("Main Camera");
  // The tag is what makes this the main camera; the second one has none and must not be picked by
  // itself.
  mainObject.SetTag(Engine::Camera::MainCameraTag);
  auto& mainCamera = mainObject.AddComponent<Engine::Camera>();
  auto& chosen = world.Create("Chosen").AddComponent<Engine::Camera>();

  auto a = Testing::World::Inert("A");
  auto& useMain = a->AddComponent<CameraComponent>();
  // It starts out with the other camera, so the test shows that the main camera replaces a
  // reference already set. useMainCamera is left at its default, which is on.
  useMain.Camera.Reset(&chosen);
  auto b = Testing::World::Inert("B");
  auto& keep = b->AddComponent<CameraComponent>();
  keep.Camera.Reset(&chosen);
  keep.useMainCamera = false;
  world.Spawn(std::move(a));
  world.Spawn(std::move(b));
  EXPECT_EQ(useMain.Camera.Get(), &mainCamera);
  EXPECT_EQ(keep.Camera.Get(), &chosen);

  auto c = Testing::World::Inert("C");
  // The main camera goes before C is spawned. The chosen one still exists, but it must not step in
  // as a replacement.
  world.App().DestroyImmediate(mainObject);
  auto& none = c->AddComponent<CameraComponent>();
  world.Spawn(std::move(c));
  EXPECT_FALSE(none.Camera) << "no main camera gives an empty reference";
}
