// The object pool: how many items it makes and when, the order it hands them out in, what
// it does with items returned twice or destroyed while free, and a _poolSize below 1.

#include <gtest/gtest.h>

#include "core/pool/BasePool.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"
#include "support/Graph.h"
#include "support/World.h"

using namespace Vorn;
using Core::Packages::ObjectsPool::Components::BasePool;
using Core::Packages::ObjectsPool::Components::PoolSupport;
using Core::Packages::ObjectsPool::Scripts::Interfaces::IPool;
using Core::Packages::ObjectsPool::Scripts::Interfaces::IPoolItem;

namespace {

// A pooled item: remembers its pool and returns itself.
class PooledThing final : public Core::Base::CoreComponent, public IPoolItem {
 public:
  // Set by ThingPool when it makes the item. ReturnToPool goes through this reference, so it may
  // be called only on items that a pool has made; the template's own component has it empty.
  Engine::Ref<IPool<PooledThing>> Pool;
  // Numbers the items from 1 in the order they were made, which lets the tests check order by
  // value.
  int serial = 0;

  void ReturnToPool() override { Pool->ReturnToPool(this); }

  static void Reflect(Core::Base::NodeBuilder<PooledThing>& t) {
    t.Name("Vorn.Tests.PooledThing").Base<Core::Base::CoreComponent>().Group("Tests");
    t.Internal(&PooledThing::Pool);
    t.Field("serial", &PooledThing::serial);
  }
};

// The small concrete pool: inactive copies of its template as its own children.
class ThingPool final : public BasePool<PooledThing> {
 public:
  Engine::Ref<Engine::SceneObject> Template;
  // Keeps counting across batches, so the first item of a second batch of five gets serial 6.
  int made = 0;

  static void Reflect(Core::Base::NodeBuilder<ThingPool>& t) {
    t.Name("Vorn.Tests.ThingPool").Base<Core::Base::CoreComponent>().Group("Tests");
    ReflectPool(t);
    t.Field("Template", &ThingPool::Template);
    // Registered as internal, which keeps it out of Fields(); the last test counts on that.
    t.Internal(&ThingPool::made);
  }

 protected:
  void Configure() override {
    // Checked before InstantiatePool, so a missing template ends creation with no item made.
    if (!Template) throw Engine::ConfigurationError("Template is not set");
    InstantiatePool();
  }

  PooledThing* InstantiatePoolObject() override {
    // The copy becomes a child of the pool's object and so is destroyed along with it.
    auto& copy = PoolSupport::InactiveCopy(*Template, Owner());
    auto* item = copy.GetComponent<PooledThing>();
    // Null tells the base class that no item could be made. The return comes before made is
    // raised, so a failed attempt uses up no serial.
    if (!item) return nullptr;
    item->Pool = this;
    item->serial = ++made;
    return item;
  }
};

void RegisterPoolTypes() {
  // The initializer of a local static runs once, so later tests do not add the types to the global
  // registry again.
  static const bool once = [] {
    Testing::RegisterAllTypes();
    auto& registry = Engine::Reflection::Registry::Global();
    registry.Add<PooledThing>();
    registry.Add<ThingPool>();
    return true;
  }();
  (void)once;
}

class PoolTest : public Testing::WorldTest {
 protected:
  void SetUp() override {
    RegisterPoolTypes();
    // The template stays inert and outside the scene. Types must be registered before a component
    // is added to it.
    _template = Testing::World::Inert("Thing");
    _template->AddComponent<PooledThing>();
  }

  ThingPool& MakePool(int poolSize, Engine::SceneObject* itemTemplate = nullptr) {
    auto object = Testing::World::Inert("Pool");
    auto& pool = object->AddComponent<ThingPool>();
    // Size and template are set while the object is still inert, because spawning runs Configure,
    // which reads them. The returned reference stays valid after the move, since moving the
    // pointer does not move the object.
    pool.SetPoolSize(poolSize);
    pool.Template = itemTemplate ? itemTemplate : _template.get();
    world.Spawn(std::move(object));
    return pool;
  }

  static std::vector<int> Serials(const IPool<PooledThing>::Queue& queue) {
    std::vector<int> out;
    // A destroyed item reads as empty and is shown as -1, so it keeps its place in the list.
    for (const auto& item : queue) out.push_back(item ? item->serial : -1);
    return out;
  }

  // Owned by the fixture; pools refer to it through Template.
  std::unique_ptr<Engine::SceneObject> _template;
};

}  // namespace

TEST_F(PoolTest, MakesABatchAtCreationAndAnotherWhenFoundEmpty) {
  ThingPool& pool = MakePool(5);
  EXPECT_EQ(pool.PoolQueue().size(), 5u);
  EXPECT_EQ(pool.PoolItems().size(), 5u);
  EXPECT_EQ(pool.Owner().ChildCount(), 5u) << "items are children of the pool's object";
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(pool.Owner().Child(i).ActiveSelf()) << "made inactive";

  std::vector<PooledThing*> taken;
  taken.reserve(6);
  for (int i = 0; i < 5; ++i) taken.push_back(pool.GetFromPool());
  EXPECT_EQ(pool.PoolItems().size(), 5u) << "no growth while items were free";
  taken.push_back(pool.GetFromPool());
  // The sixth request finds the queue empty, so a batch of five with serials 6 to 10 is made. Item
  // 6 is handed out and four stay free.
  EXPECT_EQ(pool.PoolItems().size(), 10u) << "the sixth request makes five more";
  EXPECT_EQ(pool.PoolQueue().size(), 4u);
  EXPECT_EQ(taken.back()->serial, 6);
  for (PooledThing* item : taken) EXPECT_FALSE(item->Owner().ActiveSelf()) << "handing out activates nothing";
}

TEST_F(PoolTest, HandsOutFirstInFirstOutInTheOrderItemsCameBack) {
  ThingPool& pool = MakePool(3);
  PooledThing* a = pool.GetFromPool();
  PooledThing* b = pool.GetFromPool();
  PooledThing* c = pool.GetFromPool();
  EXPECT_EQ((std::vector<int>{a->serial, b->serial, c->serial}), (std::vector<int>{1, 2, 3}));
  // Returned in the order 3, 1, 2, which differs from the order they were made in, so the queue
  // cannot pass by sorting on serial.
  c->ReturnToPool();
  a->ReturnToPool();
  b->ReturnToPool();
  EXPECT_EQ(Serials(pool.PoolQueue()), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(pool.GetFromPool(), c);
  EXPECT_EQ(pool.GetFromPool(), a);
  EXPECT_EQ(pool.PoolItems().size(), 3u) << "an item handed out stays the pool's";
}

TEST_F(PoolTest, AnItemReturnedTwiceIsHandedOutTwice) {
  ThingPool& pool = MakePool(1);
  PooledThing* item = pool.GetFromPool();
  item->ReturnToPool();
  // The queue now holds the same item twice while PoolItems has it once. Both requests below are
  // served from the queue, so the pool does not grow.
  item->ReturnToPool();
  EXPECT_EQ(pool.GetFromPool(), item);
  EXPECT_EQ(pool.GetFromPool(), item) << "the pool does not check";
  EXPECT_EQ(pool.PoolItems().size(), 1u);
}

TEST_F(PoolTest, ItemsDestroyedWhileFreeAreSkippedAndEmptyReturnsAreRefused) {
  ThingPool& pool = MakePool(3);
  Engine::SceneObject& first = pool.PoolItems()[0]->Owner();
  // Destroys the item at the front of the queue at once, so the next request already meets an
  // empty reference. From 1, 2, 3 it skips 1 and hands out 2, leaving one free item.
  world.App().DestroyImmediate(first);
  PooledThing* handed = pool.GetFromPool();
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(handed->serial, 2) << "a destroyed item is never handed out";
  EXPECT_FALSE(pool.PoolItems()[0]) << "the record reads it as empty";

  pool.ReturnToPool(nullptr);
  // Still just item 3: the refused null was not queued.
  EXPECT_EQ(pool.PoolQueue().size(), 1u);
  EXPECT_TRUE(world.LogLines().Contains("ReturnToPool of an empty or destroyed item"));
}

TEST_F(PoolTest, APoolSizeBelowOneGrowsOneItemAtATime) {
  for (int size : {0, -3}) {
    SCOPED_TRACE(size);
    world.LogLines().Clear();
    ThingPool& pool = MakePool(size);
    // With a size below 1 nothing is made at creation. Each request then makes one item and hands
    // it straight out, so the queue is empty again afterwards.
    EXPECT_TRUE(pool.PoolQueue().empty());
    EXPECT_TRUE(world.LogLines().Contains("_poolSize is " + std::to_string(size)));
    PooledThing* a = pool.GetFromPool();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.PoolItems().size(), 1u);
    PooledThing* b = pool.GetFromPool();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.PoolItems().size(), 2u);
    EXPECT_TRUE(pool.PoolQueue().empty());
  }
}

TEST_F(PoolTest, APoolThatCannotMakeItemsReportsItAndHandsOutNone) {
  auto bare = Testing::World::Inert("Not a thing");
  ThingPool& pool = MakePool(2, bare.get());
  // One message for each of the two attempts in the batch. It is counted before GetFromPool, which
  // makes a further attempt.
  EXPECT_EQ(world.LogLines().Count("could not make an item"), 2u);
  EXPECT_EQ(pool.GetFromPool(), nullptr);
  EXPECT_TRUE(world.LogLines().Contains("GetFromPool found no free item and could not make one"));
}

TEST_F(PoolTest, AMissingTemplateFailsCreationBeforeAnyItemIsMade) {
  // Built by hand because MakePool fills in the fixture's template when none is given.
  auto object = Testing::World::Inert("Pool");
  auto& pool = object->AddComponent<ThingPool>();
  pool.SetPoolSize(4);
  world.Spawn(std::move(object));
  // The ConfigurationError does not reach the test as an exception; it is caught during creation
  // and shows up in the log.
  EXPECT_TRUE(world.LogLines().Contains("Template is not set"));
  EXPECT_TRUE(pool.PoolItems().empty());
}

TEST_F(PoolTest, ItemsGoWithThePoolsObjectAndThePoolSizeIsItsStoredSetting) {
  ThingPool& pool = MakePool(2);
  const Engine::Ref<PooledThing> item(pool.GetFromPool());
  // Destroy takes effect during the next step. The item had been handed out but is still a child
  // of the pool's object, so it goes too and the reference turns empty.
  world.App().Destroy(pool.Owner());
  world.Step();
  EXPECT_FALSE(item);

  const auto& type = Engine::Reflection::Registry::Global().Require<ThingPool>();
  const auto* field = type.FindField("_poolSize");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->stored);
  EXPECT_FALSE(field->isPublic);
  EXPECT_EQ(type.Fields().size(),
            Engine::Reflection::Registry::Global().Require<Core::Base::CoreComponent>().Fields().size() + 2)
      << "_poolSize and Template; the item list and the queue are run-time state";
}
