#pragma once
// Small node types the graph tests assemble: actions that record what ran, fail, throw or
// need injections, and a component with an input and an output port.

#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/CoreEntity.h"
#include "core/components/TransformComponent.h"
#include "core/components/UpdateHandler.h"
#include "engine/render/Camera.h"

namespace Vorn::Testing {

// What the test nodes did, in order.
std::vector<std::string>& Trace();

void RegisterTestNodes(Engine::Reflection::Registry& registry);

// Appends its label to the trace and returns `result`.
class Recorder : public Core::Base::CoreAction {
 public:
  std::string label = "recorder";
  bool result = true;
  int count = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<Recorder>& t);

 protected:
  bool Action() override;
};

// Derives from an action type rather than from CoreAction directly.
class DerivedRecorder final : public Recorder {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<DerivedRecorder>& t);
};

// Fires `Before` and then fails, so the chain stops here.
class FireThenFail final : public Core::Base::CoreAction {
 public:
  std::shared_ptr<Core::Base::OutputCorePort> Before;

  static void Reflect(Engine::Reflection::TypeBuilder<FireThenFail>& t);

 protected:
  bool Action() override;
};

class Thrower final : public Core::Base::CoreAction {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<Thrower>& t);

 protected:
  bool Action() override { throw std::runtime_error("thrown by a test node"); }
};

// Injection targets of every kind.
class Needs final : public Core::Base::CoreAction {
 public:
  Engine::Ref<Core::Components::TransformComponent> transformComponent;
  Engine::Ref<Engine::Transform> transform;
  Engine::Ref<Core::Base::CoreEntity> entity;
  int number = 7;

  static void Reflect(Engine::Reflection::TypeBuilder<Needs>& t);

 protected:
  bool Action() override { return true; }
};

class NeedsUpdate final : public Core::Base::CoreAction {
 public:
  Engine::Ref<Core::Components::UpdateHandler> update;
  static void Reflect(Engine::Reflection::TypeBuilder<NeedsUpdate>& t);

 protected:
  bool Action() override { return true; }
};

// Declares its field as the abstract node base, which injection never fills.
class NeedsBase final : public Core::Base::CoreAction {
 public:
  Engine::Ref<Core::Base::CoreComponent> node;
  static void Reflect(Engine::Reflection::TypeBuilder<NeedsBase>& t);

 protected:
  bool Action() override { return true; }
};

class NeedsCamera final : public Core::Base::CoreAction {
 public:
  Engine::Ref<Engine::Camera> camera;
  static void Reflect(Engine::Reflection::TypeBuilder<NeedsCamera>& t);

 protected:
  bool Action() override { return true; }
};

// Holds a stored reference to an engine object, outside any injection.
class Holder final : public Core::Base::CoreAction {
 public:
  Engine::Ref<Engine::Object> target;
  static void Reflect(Engine::Reflection::TypeBuilder<Holder>& t);

 protected:
  bool Action() override { return true; }
};

// A component with an input port bound to a method that fires an output port.
class Relay final : public Core::Base::CoreComponent {
 public:
  std::shared_ptr<Core::Base::InputCorePort> In;
  std::shared_ptr<Core::Base::OutputCorePort> Out;
  std::shared_ptr<Core::Base::InputCorePort> Unbound;
  int received = 0;

  static void Reflect(Engine::Reflection::TypeBuilder<Relay>& t);

 private:
  void Receive();
};

// Not a node at all.
class NotANode final : public Engine::Component {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<NotANode>& t);
};

}  // namespace Vorn::Testing
