// The sandbox: a small scene run headless for a few seconds of game time, printing what
// its graph does. An UpdateHandler drives a spinning transform every frame, and a frame
// counter lets a chain through on every tenth frame.

#include <cstdio>
#include <memory>
#include <string>

#include "core/Register.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "core/components/StartHandler.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Register.h"

namespace Vorn::Sandbox {

using Core::Base::CoreAction;
using Core::Base::CoreEntity;
using Core::Base::CoreEntityExtensions;
using Core::Base::Injected;
using Core::Base::NodeBuilder;
using Core::Components::StartHandler;
using Core::Components::TransformComponent;
using Core::Components::UpdateHandler;

// Turns the transform about its up axis at a steady speed, scaled by the update step.
class SpinTransform final : public CoreAction {
 public:
  float degreesPerSecond = 90.0f;

  static void Reflect(NodeBuilder<SpinTransform>& t) {
    t.Name("Vorn.Sandbox.SpinTransform").Base<CoreAction>().Group("Sandbox");
    t.Parameter("degreesPerSecond", &SpinTransform::degreesPerSecond);
    t.Field("_transform", &SpinTransform::_transform).Private();
    t.Field("_update", &SpinTransform::_update).Private();
  }

 protected:
  bool Action() override {
    _transform->Transform()->Rotate(Engine::Math::Up, degreesPerSecond * _update->DeltaTime());
    return true;
  }

 private:
  Injected<TransformComponent> _transform;
  Injected<UpdateHandler> _update;
};

// Lets the chain through on every `period`-th call.
class EveryNth final : public CoreAction {
 public:
  int period = 10;

  static void Reflect(NodeBuilder<EveryNth>& t) {
    t.Name("Vorn.Sandbox.EveryNth").Base<CoreAction>().Group("Sandbox");
    t.Parameter("period", &EveryNth::period);
    t.Field("_calls", &EveryNth::_calls).Private();
  }

 protected:
  bool Action() override { return period > 0 && ++_calls % period == 0; }

 private:
  int _calls = 0;
};

// Prints a line with the object's current heading.
class ReportHeading final : public CoreAction {
 public:
  std::string caption = "heading";

  static void Reflect(NodeBuilder<ReportHeading>& t) {
    t.Name("Vorn.Sandbox.ReportHeading").Base<CoreAction>().Group("Sandbox");
    t.Parameter("caption", &ReportHeading::caption);
    t.Field("_transform", &ReportHeading::_transform).Private();
  }

 protected:
  bool Action() override {
    const auto* transform = _transform->Transform();
    char line[160];
    std::snprintf(line, sizeof line, "%s: frame %llu, t=%.2fs, yaw %.1f deg", caption.c_str(),
                  static_cast<unsigned long long>(transform->App()->GetTime().FrameCount()),
                  transform->App()->GetTime().GameTime(), transform->EulerAngles().y);
    Engine::Log::Info(line);
    return true;
  }

 private:
  Injected<TransformComponent> _transform;
};

void RegisterAll(Engine::Reflection::Registry& registry) {
  registry.Add<SpinTransform>();
  registry.Add<EveryNth>();
  registry.Add<ReportHeading>();
}

std::unique_ptr<Engine::SceneObject> BuildSpinner() {
  auto object = std::make_unique<Engine::SceneObject>("Spinner");
  auto& entity = object->AddComponent<CoreEntity>();
  auto* start = CoreEntityExtensions::CreateCoreComponent<StartHandler>(entity);
  auto* update = CoreEntityExtensions::CreateCoreComponent<UpdateHandler>(entity);
  auto* transform = CoreEntityExtensions::CreateCoreComponent<TransformComponent>(entity);
  for (auto* node : entity.Components()) {
    node->Validate();
    Core::Base::CoreNodeExtensions::RefreshPortsParent(*node);
  }
  (void)transform;

  auto* spin = CoreEntityExtensions::CreateCoreAction<SpinTransform>(entity);
  auto* every = CoreEntityExtensions::CreateCoreAction<EveryNth>(entity);
  auto* report = CoreEntityExtensions::CreateCoreAction<ReportHeading>(entity);
  auto* hello = CoreEntityExtensions::CreateCoreAction<ReportHeading>(entity);
  hello->caption = "started";
  report->caption = "tenth frame";

  // OnStart -> hello; OnUpdate -> spin -> every tenth -> report.
  start->OnStart.Connect(hello->Execute);
  update->OnUpdate.Connect(spin->Execute);
  spin->OnExecuted.Connect(every->Execute);
  every->OnExecuted.Connect(report->Execute);
  return object;
}

}  // namespace Vorn::Sandbox

int main(int argc, char** argv) {
  using namespace Vorn;
  float seconds = 3.0f;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--seconds") seconds = std::stof(argv[i + 1]);
  }
  auto& registry = Engine::Reflection::Registry::Global();
  Engine::RegisterAll(registry);
  Core::RegisterAll(registry);
  Sandbox::RegisterAll(registry);

  Engine::Application app;
  Engine::Scene& scene = app.CreateScene("Sandbox");
  scene.Add(Sandbox::BuildSpinner());

  const float frame = 1.0f / 30.0f;
  const int frames = static_cast<int>(seconds / frame + 0.5f);
  Engine::Log::Info("Sandbox: running " + std::to_string(frames) + " frames headless");
  app.StepFrames(frames, frame);
  const auto* spinner = scene.Find("Spinner");
  char line[120];
  std::snprintf(line, sizeof line, "Sandbox: done after %.2fs of game time; final yaw %.1f deg",
                app.GetTime().GameTime(), spinner->GetTransform().EulerAngles().y);
  Engine::Log::Info(line);
  return 0;
}
