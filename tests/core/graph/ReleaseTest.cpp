// Chains that run through a node, a component or a whole scene object destroyed during
// the chain: what was destroyed stays readable until the application's release point
// after the outermost callback, so the rest of the chain reads no freed memory (these
// tests are meant for the address sanitizer as much as for their expectations).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CoreAction.h"
#include "core/components/UpdateHandler.h"
#include "engine/reflection/Registry.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Core::Base {
namespace {

using Components::UpdateHandler;
using Testing::GraphBuilder;
using Trace = std::vector<std::string>;

// Records its name, then does what the test gives it to do, and succeeds.
class Work final : public CoreAction {
 public:
  std::string name;
  Trace* trace = nullptr;
  std::function<void(Work&)> work;

  static void Reflect(NodeBuilder<Work>& t) {
    t.Name("Vorn.Core.Base.Tests.Work").Base<CoreAction>();
    t.Internal(&Work::name).Internal(&Work::trace).Internal(&Work::work);
  }

 protected:
  bool Action() override {
    trace->push_back(name);
    if (work) std::exchange(work, nullptr)(*this);
    return true;
  }
};

class ReleaseTest : public Testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    static std::once_flag once;
    std::call_once(once, [] { Engine::Reflection::Registry::Global().Add<Work>(); });
  }

  // An object whose UpdateHandler feeds the chain first -> second -> third.
  struct Chain {
    Engine::SceneObject* object;
    CoreEntity* entity;
    UpdateHandler* handler;
    Work* steps[3];
  };
  Chain Build() {
    GraphBuilder g;
    Chain c{&g.Object(), &g.Entity(), &g.Component<UpdateHandler>(), {}};
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
      Work& w = g.Action<Work>();
      w.name = names[i];
      w.trace = &trace;
      c.steps[i] = &w;
    }
    GraphBuilder::Connect(c.handler->OnUpdate, c.steps[0]->Execute);
    GraphBuilder::Connect(c.steps[0]->OnExecuted, c.steps[1]->Execute);
    GraphBuilder::Connect(c.steps[1]->OnExecuted, c.steps[2]->Execute);
    world.Spawn(g.Release());
    return c;
  }

  Trace trace;
};

TEST_F(ReleaseTest, AnActionWhoseWorkDestroysItsOwnSceneObjectLetsTheChainFinish) {
  Chain c = Build();
  const Engine::Ref<Engine::SceneObject> object(c.object);
  std::size_t pendingInside = 0;
  c.steps[0]->work = [&](Work&) {
    world.App().DestroyImmediate(*c.object);
    pendingInside = world.App().ReleasePending();
  };
  world.Step();
  EXPECT_EQ(trace, (Trace{"first", "second", "third"})) << "the chain was already running through live memory";
  EXPECT_FALSE(object);
  EXPECT_EQ(pendingInside, 1u) << "the object waited for the end of the frame";
  EXPECT_EQ(world.App().ReleasePending(), 0u);
  world.Step();
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(ReleaseTest, AComponentDestroyedMidChainIsNotReachedAgainAndFreedAfterTheFrame) {
  Chain c = Build();
  const Engine::Ref<UpdateHandler> handler(c.handler);
  c.steps[1]->work = [&](Work&) { world.App().DestroyImmediate(*c.handler); };
  world.Step();
  EXPECT_EQ(trace, (Trace{"first", "second", "third"}));
  EXPECT_FALSE(handler);
  EXPECT_TRUE(c.object->IsAlive());
  EXPECT_EQ(world.App().ReleasePending(), 0u);
  world.Step(2);
  EXPECT_EQ(trace.size(), 3u) << "nothing feeds the chain any more";
}

TEST_F(ReleaseTest, AnActionThatRemovesItsOwnNodeEndsTheChainAndIsFreedAtTheReleasePoint) {
  Chain c = Build();
  std::weak_ptr<CoreAction> removed;
  c.steps[1]->work = [&](Work& self) {
    for (const auto& a : c.entity->Actions()) {
      if (a.get() == &self) removed = a;
    }
    c.entity->RemoveNode(&self);
  };
  world.Step();
  EXPECT_EQ(trace, (Trace{"first", "second"})) << "a removed node's output reaches nothing";
  EXPECT_EQ(c.entity->Actions().size(), 2u);
  EXPECT_TRUE(removed.expired()) << "freed after the frame, not kept for the entity's whole life";
  world.Step();
  EXPECT_EQ(trace, (Trace{"first", "second", "first"}));
}

}  // namespace
}  // namespace Vorn::Core::Base
