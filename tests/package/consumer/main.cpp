// Uses an installed Vorn the way a game would: registers the engine and core types and a
// node type of its own, builds a scene object whose entity chains an update handler
// through two actions, steps the application and prints what the chain did.

#include <cstdio>
#include <memory>

#include "core/Register.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/base/NodeBuilder.h"
#include "core/components/UpdateHandler.h"
#include "engine/Register.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Application.h"

namespace {

using Vorn::Core::Base::CoreAction;
using Vorn::Core::Base::CoreEntity;
using Vorn::Core::Base::CoreEntityExtensions;
using Vorn::Core::Base::NodeBuilder;
using Vorn::Core::Components::UpdateHandler;

// Lets the chain through on every `period`-th call and counts the calls that passed.
class EveryNth final : public CoreAction {
 public:
  int period = 1;
  int passed = 0;

  static void Reflect(NodeBuilder<EveryNth>& t) {
    t.Name("Consumer.EveryNth").Base<CoreAction>();
    t.Parameter("period", &EveryNth::period);
    t.Field("passed", &EveryNth::passed).Private();
    t.Internal(&EveryNth::_calls);
  }

 protected:
  bool Action() override {
    if (period <= 0 || ++_calls % period != 0) return false;
    ++passed;
    return true;
  }

 private:
  int _calls = 0;
};

}  // namespace

int main() {
  auto& registry = Vorn::Engine::Reflection::Registry::Global();
  Vorn::Engine::RegisterAll(registry);
  Vorn::Core::RegisterAll(registry);
  registry.Add<EveryNth>();

  // OnUpdate -> every frame -> every third frame.
  auto object = std::make_unique<Vorn::Engine::SceneObject>("Counter");
  auto& entity = object->AddComponent<CoreEntity>();
  auto* update = CoreEntityExtensions::CreateCoreComponent<UpdateHandler>(entity);
  update->Validate();
  Vorn::Core::Base::CoreNodeExtensions::RefreshPortsParent(*update);
  auto* everyFrame = CoreEntityExtensions::CreateCoreAction<EveryNth>(entity);
  auto* everyThird = CoreEntityExtensions::CreateCoreAction<EveryNth>(entity);
  everyThird->period = 3;
  update->OnUpdate.Connect(everyFrame->Execute);
  everyFrame->OnExecuted.Connect(everyThird->Execute);

  Vorn::Engine::Application app;
  app.CreateScene("Consumer").Add(std::move(object));
  app.StepFrames(30, 1.0f / 30.0f);

  std::printf("consumer: %d frames, chain passed %d and %d times\n", static_cast<int>(app.GetTime().FrameCount()),
              everyFrame->passed, everyThird->passed);
  return everyFrame->passed == 30 && everyThird->passed == 10 ? 0 : 1;
}
