// Object identity and weak handles: ids, lookup by id, handles through interfaces, and
// handles that read as empty once their object is gone.
#include <memory>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

// Exercises the link between an engine object and the things that refer to it without owning it.
// The first test looks objects up by number, while the others build Ref handles and ask them again
// through other types or after the object's life has ended. An object held by a unique_ptr dies as
// soon as the pointer is reset, but a component in a world is destroyed through the application
// and lasts until the next step. The small interfaces and classes give the handles pointer types
// other than Object.
struct IFirst {
  virtual ~IFirst() = default;
  virtual int First() const = 0;
};
struct ISecond {
  virtual ~ISecond() = default;
  virtual int Second() const = 0;
};

// Implements two interfaces, so at least one of them sits away from the object's address.
class Both final : public Object, public IFirst, public ISecond {
 public:
  using Object::Object;
  int First() const override { return 1; }
  int Second() const override { return 2; }
};

// An interface implemented by something that is not an engine object.
struct Loose final : IFirst {
  int First() const override { return 3; }
};

}  // namespace

TEST(ObjectIdentity, EveryObjectHasItsOwnIdAndIsFoundByIt) {
  auto a = std::make_unique<Object>("a");
  auto b = std::make_unique<Object>("b");
  EXPECT_NE(a->InstanceID(), b->InstanceID());
  EXPECT_EQ(Object::FindByInstanceID(a->InstanceID()), a.get());
  // The id is copied out first because the object is gone by the second lookup, which must then
  // give null, just as id 0 does.
  const auto id = a->InstanceID();
  a.reset();
  EXPECT_EQ(Object::FindByInstanceID(id), nullptr);
  EXPECT_EQ(Object::FindByInstanceID(0), nullptr);
  b->SetName("renamed");
  EXPECT_EQ(b->Name(), "renamed");
}

TEST(ObjectHandles, ReadEmptyOnceTheObjectIsFreed) {
  Ref<Object> never;
  EXPECT_FALSE(never);
  EXPECT_FALSE(never.WasAssigned());
  auto o = std::make_unique<Object>("o");
  Ref<Object> ref(o.get());
  Ref<Object> copy = ref;
  EXPECT_TRUE(ref.WasAssigned());
  EXPECT_EQ(ref.Get(), o.get());
  o.reset();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(ref.IsEmpty());
  EXPECT_TRUE(ref.WasAssigned()) << "it was set, and its object died since";
  EXPECT_TRUE(ref == nullptr);
}

TEST(ObjectHandles, WorkThroughInterfacesAndCompareByObject) {
  Both both("both");
  Ref<IFirst> first(&both);
  Ref<ISecond> second(&both);
  Ref<Both> whole(&both);
  EXPECT_EQ(first->First(), 1);
  EXPECT_EQ(second->Second(), 2);
  // IFirst and ISecond are separate base subobjects of Both at different addresses, so comparing
  // raw interface addresses would not make these handles equal.
  EXPECT_TRUE(first == whole) << "the same object seen through two types";
  EXPECT_TRUE(second == whole);
  EXPECT_TRUE(first == second);
  Ref<IFirst> converted = whole;
  EXPECT_TRUE(converted == first);

  Both other("other");
  EXPECT_FALSE(Ref<IFirst>(&other) == first);
  EXPECT_TRUE(Ref<IFirst>() == Ref<ISecond>()) << "two empty handles are equal";

  Loose loose;
  Ref<IFirst> notAnObject(&loose);
  EXPECT_FALSE(notAnObject) << "only engine objects can be held weakly";
}

TEST_F(WorldTest, AHandleToAComponentReadsEmptyOnceTheComponentIsDestroyed) {
  struct Plain final : Component {};
  SceneObject& o = world.Create();
  auto& plain = o.AddComponent<Plain>();
  Ref<Component> ref(&plain);
  Ref<SceneObject> owner(&o);
  world.App().Destroy(plain);
  // Destroy does not take effect at once: the handle still reads as set here, and the step below
  // finishes the job without touching the owning object.
  EXPECT_TRUE(ref);
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(owner);
  EXPECT_TRUE(IsAlive(&o));
  EXPECT_FALSE(IsAlive<SceneObject>(nullptr));
}
