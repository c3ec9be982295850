// Scene objects: component lookup and order, children and sibling order, activity
// through parents, and what reparenting does to the components of a live object.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::Recorder;
using Vorn::Testing::SpecialRecorder;
using Vorn::Testing::Trace;
using Vorn::Testing::WorldTest;

namespace {
// Builds small hierarchies in a test world and checks lookups, order and activity against them.
// Most tests run no frame at all, because creation, enabling and disabling are expected inside the
// call that causes them. Where callbacks matter, recorders write to a trace local to the test,
// which is cleared after setup when only the later changes are of interest. Plain overrides
// nothing and serves as a component that a lookup for recorders has to pass over.
class Plain final : public Component {};
}  // namespace

TEST_F(WorldTest, TheTransformComesFirstAndComponentsKeepTheirOrder) {
  auto trace = std::make_shared<Trace>();
  SceneObject& o = world.Create();
  auto& a = o.AddComponent<Recorder>(trace, "a");
  auto& plain = o.AddComponent<Plain>();
  auto& b = o.AddComponent<SpecialRecorder>(trace, "b");

  // The transform plus the three added here; stopping on a wrong count keeps the reads by index in
  // range.
  ASSERT_EQ(o.ComponentCount(), 4u);
  EXPECT_EQ(&o.ComponentAt(0), &o.GetTransform());
  EXPECT_EQ(&o.ComponentAt(1), &a);
  EXPECT_EQ(&o.ComponentAt(2), &plain);
  EXPECT_EQ(&o.ComponentAt(3), &b);
  EXPECT_EQ(o.GetComponent<Transform>(), &o.GetTransform());
}

TEST_F(WorldTest, GetComponentMatchesDerivedTypesAndSkipsDestroyedOnes) {
  auto trace = std::make_shared<Trace>();
  SceneObject& o = world.Create();
  auto& special = o.AddComponent<SpecialRecorder>(trace, "special");
  auto& plainRecorder = o.AddComponent<Recorder>(trace, "plain");

  EXPECT_EQ(o.GetComponent<Recorder>(), &special) << "the first component that is a Recorder";
  EXPECT_EQ(o.GetComponent<SpecialRecorder>(), &special);
  // Every component matches the base type, so the answer is simply the one that comes first.
  EXPECT_EQ(o.GetComponent<Component>(), &o.GetTransform());
  EXPECT_EQ(o.GetComponent<Plain>(), nullptr);
  EXPECT_EQ(o.GetComponents<Recorder>(), (std::vector<Recorder*>{&special, &plainRecorder}));
  EXPECT_EQ(special.GetComponent<Transform>(), &o.GetTransform());

  world.App().DestroyImmediate(special);
  // Lookup moves on to the next live match, here of the base type; for SpecialRecorder there is
  // none left.
  EXPECT_EQ(o.GetComponent<Recorder>(), &plainRecorder);
  EXPECT_EQ(o.GetComponent<SpecialRecorder>(), nullptr);
}

TEST_F(WorldTest, GetComponentInChildrenAndInParentSearchTheHierarchy) {
  auto trace = std::make_shared<Trace>();
  SceneObject& root = world.Create("Root");
  SceneObject& a = root.CreateChild("A");
  SceneObject& b = a.CreateChild("B");
  auto& deep = b.AddComponent<Recorder>(trace);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep);
  // The upward search starts at the object itself, so B answers with its own transform.
  EXPECT_EQ(b.GetComponentInParent<Transform>(), &b.GetTransform());

  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr) << "inactive objects are skipped";
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &deep);

  auto& top = root.AddComponent<Recorder>(trace);
  // A is still switched off, yet the upward search finds the recorder on B, which is inactive
  // through A; the downward search above skipped it.
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), &deep);
  b.DestroyComponentImmediate(deep);
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), &top);
}

TEST_F(WorldTest, SiblingIndexFollowsChildOrderAndCanBeChanged) {
  SceneObject& root = world.Create("Root");
  SceneObject& a = root.CreateChild("A");
  SceneObject& b = root.CreateChild("B");
  SceneObject& c = root.CreateChild("C");
  EXPECT_EQ(a.SiblingIndex(), 0u);
  EXPECT_EQ(b.SiblingIndex(), 1u);
  EXPECT_EQ(c.SiblingIndex(), 2u);

  // A, B, C becomes C, A, B, and with the index beyond the end A, B, C again.
  c.SetSiblingIndex(0);
  EXPECT_EQ(&root.Child(0), &c);
  EXPECT_EQ(&root.Child(1), &a);
  EXPECT_EQ(&root.Child(2), &b);
  c.SetSiblingIndex(99);  // past the end: last
  EXPECT_EQ(&root.Child(2), &c);

  // Roots of the scene have indices among the roots.
  SceneObject& other = world.Create("Other");
  EXPECT_EQ(root.SiblingIndex(), 0u);
  EXPECT_EQ(other.SiblingIndex(), 1u);
  EXPECT_EQ(root.FindChild("B"), &b);
  EXPECT_EQ(root.GetTransform().Find("C"), &c.GetTransform());
  EXPECT_EQ(world.GetScene().Find("C"), &c);
}

TEST_F(WorldTest, HierarchyListsObjectsDepthFirstInChildOrder) {
  SceneObject& root = world.Create("Root");
  SceneObject& a = root.CreateChild("A");
  SceneObject& a1 = a.CreateChild("A1");
  SceneObject& a2 = a.CreateChild("A2");
  SceneObject& b = root.CreateChild("B");
  SceneObject& b1 = b.CreateChild("B1");
  // Each object comes before its children and a whole branch before the next sibling, so A2
  // precedes B.
  EXPECT_EQ(root.Hierarchy(), (std::vector<SceneObject*>{&root, &a, &a1, &a2, &b, &b1}));
}

TEST_F(WorldTest, ActiveInHierarchyFollowsEveryAncestor) {
  SceneObject& root = world.Create("Root");
  SceneObject& middle = root.CreateChild("Middle");
  SceneObject& leaf = middle.CreateChild("Leaf");

  root.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(leaf.ActiveSelf());
  // Set while Root is off, this changes the leaf's own flag alone; it shows once Root is on again
  // and Middle comes back without the leaf.
  leaf.SetActive(false);
  root.SetActive(true);
  EXPECT_TRUE(middle.ActiveInHierarchy());
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  leaf.SetActive(true);
  EXPECT_TRUE(leaf.ActiveInHierarchy());
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildComponentsAndReactivatingEnablesThem) {
  auto trace = std::make_shared<Trace>();
  SceneObject& root = world.Create("Root");
  SceneObject& child = root.CreateChild("Child");
  auto& r = child.AddComponent<Recorder>(trace, "child");
  // Uses up the first frame, so that a child:first after reactivation would stand out as a repeat.
  world.Step(1, 0.02f);
  trace->clear();

  root.SetActive(false);
  EXPECT_FALSE(r.IsActiveAndEnabled());
  EXPECT_TRUE(r.IsEnabled()) << "the component's own flag is untouched";
  world.Step(1, 0.02f);
  root.SetActive(true);
  world.Step(1, 0.02f);
  EXPECT_EQ(*trace, (Trace{"child:disabled", "child:enabled", "child:fixed", "child:update", "child:late"}))
      << "no updates while inactive, and no second first frame";
}

TEST_F(WorldTest, ReparentingALiveObjectUnderAnInactiveParentDisablesItsComponents) {
  auto trace = std::make_shared<Trace>();
  SceneObject& hidden = world.Create("Hidden");
  hidden.SetActive(false);
  SceneObject& object = world.Create("Object");
  auto& r = object.AddComponent<Recorder>(trace, "r");
  world.Step();
  trace->clear();

  // The change takes effect inside the call, before another frame runs, and the component is
  // disabled, not destroyed.
  object.SetParent(&hidden);
  EXPECT_FALSE(object.ActiveInHierarchy());
  EXPECT_FALSE(r.IsActiveAndEnabled());
  EXPECT_EQ(*trace, Trace{"r:disabled"});
  world.Step();
  EXPECT_EQ(trace->size(), 1u) << "no callbacks under the inactive parent";

  // A null parent puts the object back among the scene's roots, where it is active again.
  object.SetParent(nullptr);
  EXPECT_TRUE(r.IsActiveAndEnabled());
  EXPECT_EQ(trace->back(), "r:enabled");
}

TEST_F(WorldTest, ReparentingAnUncreatedObjectUnderAnActiveParentCreatesIt) {
  auto trace = std::make_shared<Trace>();
  SceneObject& hidden = world.Create("Hidden");
  hidden.SetActive(false);
  SceneObject& object = hidden.CreateChild("Object");
  object.AddComponent<Recorder>(trace, "r");
  EXPECT_TRUE(trace->empty()) << "nothing is created under an inactive parent";

  SceneObject& shown = world.Create("Shown");
  // The creation held back under Hidden happens here, and the enabling in the same call; no frame
  // has run, so there is no first entry.
  object.SetParent(&shown);
  EXPECT_EQ(*trace, (Trace{"r:created", "r:enabled"}));
}

TEST_F(WorldTest, InertObjectsGetNoCallbacksUntilASceneAdoptsThem) {
  auto trace = std::make_shared<Trace>();
  auto inert = Vorn::Testing::World::Inert("Inert");
  inert->AddComponent<Recorder>(trace, "r");
  inert->CreateChild("Child").AddComponent<Recorder>(trace, "child");
  EXPECT_FALSE(inert->IsLive());
  EXPECT_EQ(inert->App(), nullptr);
  EXPECT_TRUE(trace->empty());

  // Removing a component of an inert object runs no callbacks either.
  auto& extra = inert->AddComponent<Recorder>(trace, "extra");
  // Called on the class, since an inert object has no application to go through.
  SceneObject::DestroyComponentImmediate(extra);
  EXPECT_TRUE(trace->empty());
  EXPECT_EQ(inert->GetComponents<Recorder>().size(), 1u);

  // Ownership passes to the scene. Both recorders are created before either is enabled, so an
  // enable callback can count on the whole hierarchy having been created.
  SceneObject& live = world.Spawn(std::move(inert));
  EXPECT_TRUE(live.IsLive());
  EXPECT_EQ(*trace, (Trace{"r:created", "child:created", "r:enabled", "child:enabled"}));
}

TEST_F(WorldTest, TheTransformCannotBeRemoved) {
  SceneObject& o = world.Create();
  world.App().DestroyImmediate(o.GetTransform());
  EXPECT_EQ(o.ComponentCount(), 1u);
  EXPECT_TRUE(world.LogLines().Contains("transform"));
  world.App().Destroy(o.GetTransform());
  // Destroy waits for the end of the frame, so whether it was refused shows only after one has
  // run.
  world.Step();
  EXPECT_TRUE(o.GetTransform().IsAlive());
}

TEST_F(WorldTest, LayersOutsideTheRangeAreRefused) {
  SceneObject& o = world.Create("Layered");
  o.SetLayer(5);
  // One past the highest layer, 31; this and the negative value each leave layer 5 in place and
  // log one line.
  o.SetLayer(32);
  o.SetLayer(-1);
  EXPECT_EQ(o.Layer(), 5);
  EXPECT_EQ(world.LogLines().Count("outside 0..31"), 2u);
}
