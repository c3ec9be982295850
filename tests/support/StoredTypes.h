#pragma once
// The stored test types of the engine's tests: the shared ones (support/StoredValues.h), a
// component with references of every reach (same object, other object, data asset,
// template) and interface fields, and a component that records the order of the callbacks
// it receives. The graph layer's tests have node versions of these (support/StoredNodes.h).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/reflection/InterfaceRef.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "support/StoredValues.h"
#include "support/World.h"

namespace Vorn::Testing::Stored {

class AxisSource final : public Engine::Component, public IAxis {
 public:
  float axis = 0.25f;
  float Value() const override { return axis; }
  static void Reflect(Engine::Reflection::TypeBuilder<AxisSource>& t) {
    t.Name("Vorn.Tests.Stored.AxisSource").Base<Engine::Component>();
    t.Field("axis", &AxisSource::axis);
  }
};

class Linker final : public Engine::Component {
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
  int scratch = 0;  // run-time state, not stored

  static void Reflect(Engine::Reflection::TypeBuilder<Linker>& t) {
    t.Name("Vorn.Tests.Stored.Linker").Base<Engine::Component>();
    t.Field("speed", &Linker::speed);
    t.Field("peer", &Linker::peer);
    t.Field("anchor", &Linker::anchor);
    t.Field("target", &Linker::target);
    t.Field("settings", &Linker::settings);
    t.Field("prefab", &Linker::prefab);
    t.Field("input", &Linker::input);
    t.Field("inputObject", &Linker::inputObject);
    t.Field("hiddenInput", &Linker::hiddenInput).HideInInspector();
    t.Field("scratch", &Linker::scratch).Private();
  }
};

// Records what it saw, in order, into one shared list. Before it is stored it counts the
// stores in a stored field, so a test sees whether writing sent before-store first.
class Recorder final : public Engine::Component {
 public:
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }
  std::string label;
  int stores = 0;
  static void Reflect(Engine::Reflection::TypeBuilder<Recorder>& t) {
    t.Name("Vorn.Tests.Stored.Recorder").Base<Engine::Component>();
    t.Field("label", &Recorder::label);
    t.Field("stores", &Recorder::stores);
  }

 protected:
  void AfterLoad() override { Events().push_back("after-load " + label); }
  void BeforeStore() override {
    ++stores;
    Events().push_back("before-store " + label);
  }
  void Created() override { Events().push_back("created " + label); }
  void BecameEnabled() override { Events().push_back("enabled " + label); }
};

inline void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterAllTypes();
    auto& registry = Engine::Reflection::Registry::Global();
    registry.Add<IAxis>();
    registry.Add<FixedAxis>();
    registry.Add<AxisSource>();
    registry.Add<Settings>();
    registry.Add<Linker>();
    registry.Add<Recorder>();
  });
}

}  // namespace Vorn::Testing::Stored
