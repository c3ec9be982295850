// Off-screen pointers: the targets a list finds, one pointer per target however often it
// is refreshed, the missing settings, and where the 2D and 3D pointers are placed, hidden
// and turned.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/components/TransformComponent.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "modules/pointers/actions/AnimatePointers2D.h"
#include "modules/pointers/actions/AnimatePointers3D.h"
#include "modules/pointers/components/EnemyPointers2D.h"
#include "modules/pointers/components/EnemyPointers3D.h"
#include "modules/pointers/components/PointerInstance.h"
#include "modules/pointers/components/PointerTarget.h"
#include "modules/pointers/components/PointerTargetsList.h"
#include "support/Graph.h"
#include "support/Matchers.h"
#include "support/TestNodes.h"
#include "support/World.h"

namespace Vorn::EnemyPointers {
namespace {

using Components::EnemyPointers2D;
using Components::EnemyPointers3D;
using Components::PointerInstance;
using Components::PointerTarget;
using Components::PointerTargetsList;
using Engine::Vec3;
using Testing::GraphBuilder;
using Testing::Vec3Near;

// The targets under one list object, the reference point and a pointer template.
class Pointers : public Testing::WorldTest {
 protected:
  Pointers() {
    GraphBuilder l("Enemies");
    list = &l.Component<PointerTargetsList>();
    enemies = &world.Spawn(l.Release());
    GraphBuilder z("Player");
    zero = &z.Component<Core::Components::TransformComponent>();
    world.Spawn(z.Release());
    GraphBuilder p("Arrow");
    p.Component<Core::Components::TransformComponent>();
    p.Component<PointerInstance>();
    arrow = p.Release();
  }

  PointerTarget& Target(Engine::SceneObject& parent, const Vec3& at, const std::string& name = "Enemy") {
    GraphBuilder g(name);
    g.Object().GetTransform().SetPosition(at);
    g.Component<Core::Components::TransformComponent>();
    auto& target = g.Component<PointerTarget>();
    parent.AddChild(g.Release());
    return target;
  }

  template <class P, class A>
  P& Set(Engine::SceneObject*& object, A*& animate, bool withPrefab = true) {
    GraphBuilder g("Pointers");
    auto& pointers = g.Component<P>();
    pointers.zeroPoint = zero;
    pointers.pointerTargetsList = list;
    if (withPrefab) pointers.pointerPrefab = arrow.get();
    animate = &g.Action<A>();
    object = &world.Spawn(g.Release());
    return pointers;
  }

  PointerTargetsList* list = nullptr;
  Engine::SceneObject* enemies = nullptr;
  Core::Components::TransformComponent* zero = nullptr;
  std::unique_ptr<Engine::SceneObject> arrow;
};

TEST_F(Pointers, TheListFindsTargetsOnItselfAndItsActiveDescendantsInHierarchyOrder) {
  PointerTarget& first = Target(*enemies, {1, 0, 0}, "A");
  PointerTarget& hidden = Target(*enemies, {2, 0, 0}, "B");
  hidden.Owner().SetActive(false);
  PointerTarget& third = Target(first.Owner(), {3, 0, 0}, "A child");
  PointerTarget& last = Target(*enemies, {4, 0, 0}, "C");
  Target(hidden.Owner(), {5, 0, 0}, "under B");
  int raised = 0;
  list->refreshed.AddListener(Engine::Callback::From([&] { ++raised; }));
  list->Refresh();
  ASSERT_EQ(list->PointerTargets.size(), 3u);
  EXPECT_EQ(list->PointerTargets[0].Get(), &first);
  EXPECT_EQ(list->PointerTargets[1].Get(), &third);
  EXPECT_EQ(list->PointerTargets[2].Get(), &last);
  EXPECT_EQ(raised, 1);
}

TEST_F(Pointers, RefreshingTwiceLeavesOnePointerPerTargetUnderThePointersObject) {
  Target(*enemies, {10, 0, 0});
  Target(*enemies, {0, 0, 10});
  Engine::SceneObject* object = nullptr;
  Actions::AnimatePointers3D* animate = nullptr;
  auto& pointers = Set<EnemyPointers3D>(object, animate);
  int refreshed = 0;
  pointers.onRefresh.AddListener(Engine::Callback::From([&] { ++refreshed; }));
  pointers.Refresh.Invoke();
  pointers.Refresh.Invoke();
  world.Step(1);  // destroyed pointers leave their parent at once; the frame frees them
  EXPECT_EQ(refreshed, 2);
  ASSERT_EQ(pointers.PointerInstances.size(), 2u);
  EXPECT_EQ(object->ChildCount(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    PointerInstance* pointer = pointers.PointerInstances[i].Get();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->Owner().Parent(), object);
    EXPECT_EQ(pointer->PointerTarget.Get(), list->PointerTargets[i].Get());
  }
}

TEST_F(Pointers, AMissingSettingIsNamedWhenThePointersAreCreated) {
  struct Case {
    bool zero, list, prefab, flat;
    const char* message;
  };
  const Case cases[] = {{false, false, false, true, "zeroPoint is not set"},
                        {true, false, false, true, "pointerTargetsList is not set"},
                        {true, true, false, true, "pointerPrefab is not set"},
                        {false, true, true, false, "zeroPoint is not set"},
                        {true, false, true, false, "pointerTargetsList is not set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    world.LogLines().Clear();
    GraphBuilder g("Pointers");
    auto set = [&](auto& p) {
      if (c.zero) p.zeroPoint = zero;
      if (c.list) p.pointerTargetsList = list;
      if (c.prefab) p.pointerPrefab = arrow.get();
    };
    if (c.flat) {
      set(g.Component<EnemyPointers2D>());
    } else {
      set(g.Component<EnemyPointers3D>());
    }
    world.Spawn(g.Release());
    EXPECT_EQ(world.LogLines().Count(c.message), 1u);
  }

  // A 3D set without its template is created, and says so when it cannot make pointers.
  world.LogLines().Clear();
  Engine::SceneObject* object = nullptr;
  Actions::AnimatePointers3D* animate = nullptr;
  Target(*enemies, {3, 0, 0});
  auto& pointers = Set<EnemyPointers3D>(object, animate, false);
  pointers.Refresh.Invoke();
  EXPECT_TRUE(pointers.PointerInstances.empty());
  EXPECT_TRUE(world.LogLines().Contains("pointerPrefab is not set, so no pointer is made"));
}

TEST_F(Pointers, APointerWithoutATransformComponentIsRefused) {
  GraphBuilder g("Bare arrow");
  g.Component<PointerInstance>();
  world.Spawn(g.Release());
  EXPECT_TRUE(world.LogLines().Contains("transformComponent is not set"));
}

TEST_F(Pointers, TwoDPointersHideNearTheirTargetAndOtherwiseSitOnTheRingTurnedTowardsIt) {
  zero->GetTransform().SetPosition({100, 0, 100});
  PointerTarget& near = Target(*enemies, {100, 0, 103});       // exactly the hide distance
  PointerTarget& right = Target(*enemies, {103.01f, 0, 100});  // just beyond it, along +x
  PointerTarget& above = Target(*enemies, {100, 50, 100});     // straight up: no ground direction
  PointerTarget& ahead = Target(*enemies, {100, 0, 140});
  Engine::SceneObject* object = nullptr;
  Actions::AnimatePointers2D* animate = nullptr;
  auto& pointers = Set<EnemyPointers2D>(object, animate);
  pointers.radius = 200;
  pointers.hidePointerDistance = 3;
  pointers.Refresh.Invoke();
  ASSERT_EQ(pointers.PointerInstances.size(), 4u);
  auto pointerOf = [&](const PointerTarget& t) -> Engine::SceneObject& {
    for (const auto& p : pointers.PointerInstances) {
      if (p->PointerTarget.Get() == &t) return p->Owner();
    }
    throw std::runtime_error("no pointer");
  };
  animate->Execute.Invoke();

  EXPECT_FALSE(pointerOf(near).ActiveSelf()) << "at the hide distance it is hidden";
  Engine::SceneObject& r = pointerOf(right);
  EXPECT_TRUE(r.ActiveSelf());
  EXPECT_THAT(r.GetTransform().LocalPosition(), Vec3Near({200, 0, 0})) << "on the ring along local x";
  EXPECT_THAT(r.GetTransform().LocalRotation() * Engine::Math::Up, Vec3Near({1, 0, 0})) << "its up along the way";
  Engine::SceneObject& a = pointerOf(ahead);
  EXPECT_THAT(a.GetTransform().LocalPosition(), Vec3Near({0, 200, 0})) << "world z is the layer's y";
  EXPECT_THAT(a.GetTransform().LocalRotation() * Engine::Math::Up, Vec3Near({0, 1, 0})) << "upright";
  Engine::SceneObject& u = pointerOf(above);
  EXPECT_TRUE(u.ActiveSelf());
  EXPECT_THAT(u.GetTransform().LocalPosition(), Vec3Near({0, 0, 0})) << "at the ring's centre";
  EXPECT_EQ(u.GetTransform().LocalEulerAngles().y, 0.0f);

  // A target that comes near is hidden, one that leaves is shown again.
  near.GetTransform().SetPosition({100, 0, 110});
  right.GetTransform().SetPosition({101, 0, 100});
  animate->Execute.Invoke();
  EXPECT_TRUE(pointerOf(near).ActiveSelf());
  EXPECT_FALSE(pointerOf(right).ActiveSelf());
}

TEST_F(Pointers, ATwoDPointerOnALayerRectangleIsPlacedByItsAnchoredPosition) {
  GraphBuilder p("Ui arrow");
  p.Object().AddComponent<Engine::Ui::UiRect>();
  p.Component<Core::Components::TransformComponent>();
  p.Component<PointerInstance>();
  arrow = p.Release();
  Target(*enemies, {-10, 0, -10});
  Engine::SceneObject* object = nullptr;
  Actions::AnimatePointers2D* animate = nullptr;
  auto& pointers = Set<EnemyPointers2D>(object, animate);
  pointers.hidePointerDistance = 1;
  pointers.Refresh.Invoke();
  animate->Execute.Invoke();
  ASSERT_EQ(pointers.PointerInstances.size(), 1u);
  auto* rect = pointers.PointerInstances[0]->Owner().GetComponent<Engine::Ui::UiRect>();
  const float r = 300.0f / std::sqrt(2.0f);
  EXPECT_NEAR(rect->anchoredPosition.x, -r, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.y, -r, 1e-3f);
}

TEST_F(Pointers, ThreeDPointersSitOnTheSphereTowardsTheirTargetAndLookAtIt) {
  zero->GetTransform().SetPosition({1, 2, 3});
  PointerTarget& far = Target(*enemies, {1, 2, 13});
  PointerTarget& same = Target(*enemies, {1, 2, 3});
  Engine::SceneObject* object = nullptr;
  Actions::AnimatePointers3D* animate = nullptr;
  auto& pointers = Set<EnemyPointers3D>(object, animate);
  pointers.radius = 2;
  pointers.Refresh.Invoke();
  animate->Execute.Invoke();
  ASSERT_EQ(pointers.PointerInstances.size(), 2u);
  Engine::Transform& f = pointers.PointerInstances[0]->GetTransform();
  ASSERT_EQ(pointers.PointerInstances[0]->PointerTarget.Get(), &far);
  EXPECT_THAT(f.Position(), Vec3Near({1, 2, 5})) << "radius towards the target";
  EXPECT_THAT(f.Forward(), Vec3Near({0, 0, 1})) << "looking at it";
  Engine::Transform& s = pointers.PointerInstances[1]->GetTransform();
  ASSERT_EQ(pointers.PointerInstances[1]->PointerTarget.Get(), &same);
  EXPECT_THAT(s.Position(), Vec3Near({1, 2, 3})) << "no direction: on the reference point";
  EXPECT_TRUE(Engine::Math::IsFinite(s.Rotation()));
}

TEST_F(Pointers, APointerWhoseTargetIsGoneIsLeftWhereItIsUntilTheNextRefresh) {
  PointerTarget& target = Target(*enemies, {0, 0, 10});
  Engine::SceneObject* object = nullptr;
  Actions::AnimatePointers3D* animate = nullptr;
  auto& pointers = Set<EnemyPointers3D>(object, animate);
  pointers.Refresh.Invoke();
  animate->Execute.Invoke();
  const Vec3 before = pointers.PointerInstances[0]->GetTransform().Position();
  world.App().Destroy(target.Owner());
  world.Step(1);
  animate->Execute.Invoke();
  EXPECT_EQ(pointers.PointerInstances[0]->GetTransform().Position(), before);
  pointers.Refresh.Invoke();
  EXPECT_TRUE(pointers.PointerInstances.empty());
}

}  // namespace
}  // namespace Vorn::EnemyPointers
