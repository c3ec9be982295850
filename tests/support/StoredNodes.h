#pragma once
// The stored test types of the graph layer's tests: the shared ones (support/StoredValues.h),
// an action with parameters and an extra port, a node component with references of every
// reach (same object, other object, data asset, template) and interface fields, and a
// component that records the order of the callbacks it receives and whether its entity was
// wired. The engine's tests have engine versions of these (support/StoredTypes.h); no test
// includes both.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/CoreEntity.h"
#include "engine/reflection/InterfaceRef.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/StoredValues.h"
#include "support/World.h"

namespace Vorn::Testing::Stored {

using Core::Base::CoreAction;
using Core::Base::CoreComponent;
using Core::Base::InputCorePort;
using Core::Base::OutputCorePort;

class StepAction final : public CoreAction {
 public:
  int count = 7;
  float speed = 1.5f;
  std::string label = "default";
  std::vector<int> numbers;
  OutputCorePort OnDone;
  Core::Base::Injected<Engine::Transform> target;
  int working = 0;  // working state, not stored
  int runs = 0;

  static void Reflect(Core::Base::NodeBuilder<StepAction>& t) {
    t.Name("Vorn.Tests.Stored.StepAction").Base<CoreAction>();
    t.Parameter("count", &StepAction::count);
    t.Parameter("speed", &StepAction::speed);
    t.Field("label", &StepAction::label);
    t.Field("numbers", &StepAction::numbers);
    t.Output<&StepAction::OnDone>("OnDone").Event();
    t.Field("target", &StepAction::target);
    t.Field("working", &StepAction::working).Private();
    t.Field("runs", &StepAction::runs).Private();
  }

 protected:
  bool Action() override {
    ++runs;
    return true;
  }
};

class AxisSource final : public CoreComponent, public IAxis {
 public:
  float axis = 0.25f;
  float Value() const override { return axis; }
  static void Reflect(Engine::Reflection::TypeBuilder<AxisSource>& t) {
    t.Name("Vorn.Tests.Stored.AxisSource").Base<CoreComponent>();
    t.Field("axis", &AxisSource::axis);
  }
};

class Linker final : public CoreComponent {
 public:
  float speed = 1;
  Engine::Ref<Linker> peer;
  Engine::Ref<Engine::Transform> anchor;
  Engine::Ref<Engine::SceneObject> target;
  Engine::Ref<Settings> settings;
  Engine::Ref<Engine::SceneObject> prefab;
  Engine::Reflection::InterfaceRef<IAxis> input;
  Engine::Ref<IAxis> inputObject;
  Engine::Reflection::InterfaceRef<IAxis> hiddenInput;
  OutputCorePort OnFire;
  int scratch = 0;  // run-time state, not stored

  static void Reflect(Core::Base::NodeBuilder<Linker>& t) {
    t.Name("Vorn.Tests.Stored.Linker").Base<CoreComponent>();
    t.Field("speed", &Linker::speed);
    t.Field("peer", &Linker::peer);
    t.Field("anchor", &Linker::anchor);
    t.Field("target", &Linker::target);
    t.Field("settings", &Linker::settings);
    t.Field("prefab", &Linker::prefab);
    t.Field("input", &Linker::input).Interface();
    t.Field("inputObject", &Linker::inputObject).Interface();
    t.Field("hiddenInput", &Linker::hiddenInput).Interface().HideInInspector();
    t.Output<&Linker::OnFire>("OnFire");
    t.Field("scratch", &Linker::scratch).Private();
  }
};

// Records what it saw, in order, into one shared list.
class Recorder final : public Engine::Component {
 public:
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }
  std::string label;
  static void Reflect(Engine::Reflection::TypeBuilder<Recorder>& t) {
    t.Name("Vorn.Tests.Stored.Recorder").Base<Engine::Component>();
    t.Field("label", &Recorder::label);
  }

 protected:
  void AfterLoad() override { Events().push_back("after-load " + label); }
  void BeforeStore() override { Events().push_back("before-store " + label); }
  void Created() override { Events().push_back("created " + label); }
  void BecameEnabled() override {
    auto* entity = GetComponent<Core::Base::CoreEntity>();
    Events().push_back("enabled " + label + (entity && entity->IsWired() ? " (wired)" : " (not wired)"));
  }
};

inline void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterAllTypes();
    auto& registry = Engine::Reflection::Registry::Global();
    registry.Add<IAxis>();
    registry.Add<FixedAxis>();
    registry.Add<StepAction>();
    registry.Add<AxisSource>();
    registry.Add<Settings>();
    registry.Add<Linker>();
    registry.Add<Recorder>();
  });
}

}  // namespace Vorn::Testing::Stored
