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
#include "engine/render/Mesh.h"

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

  static void Reflect(Core::Base::NodeBuilder<Recorder>& t);

 protected:
  bool Action() override;
};

// Derives from an action type rather than from CoreAction directly.
class DerivedRecorder final : public Recorder {
 public:
  static void Reflect(Core::Base::NodeBuilder<DerivedRecorder>& t);
};

// Fires `Before` and then fails, so the chain stops here.
class FireThenFail final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort Before;

  static void Reflect(Core::Base::NodeBuilder<FireThenFail>& t);

 protected:
  bool Action() override;
};

class Thrower final : public Core::Base::CoreAction {
 public:
  static void Reflect(Core::Base::NodeBuilder<Thrower>& t);

 protected:
  bool Action() override { throw std::runtime_error("thrown by a test node"); }
};

// Injection targets of every kind.
class Needs final : public Core::Base::CoreAction {
 public:
  Core::Base::Injected<Core::Components::TransformComponent> transformComponent;
  Core::Base::Injected<Engine::Transform> transform;
  Core::Base::Injected<Core::Base::CoreEntity> entity;
  // Neither a node nor an engine component: wiring leaves it as it is.
  Core::Base::Injected<Engine::Mesh> mesh;

  static void Reflect(Core::Base::NodeBuilder<Needs>& t);

 protected:
  bool Action() override { return true; }
};

class NeedsUpdate final : public Core::Base::CoreAction {
 public:
  Core::Base::Injected<Core::Components::UpdateHandler> update;
  static void Reflect(Core::Base::NodeBuilder<NeedsUpdate>& t);

 protected:
  bool Action() override { return true; }
};

// Declares its field as the abstract node base, which injection never fills.
class NeedsBase final : public Core::Base::CoreAction {
 public:
  Core::Base::Injected<Core::Base::CoreComponent> node;
  static void Reflect(Core::Base::NodeBuilder<NeedsBase>& t);

 protected:
  bool Action() override { return true; }
};

class NeedsCamera final : public Core::Base::CoreAction {
 public:
  Core::Base::Injected<Engine::Camera> camera;
  static void Reflect(Core::Base::NodeBuilder<NeedsCamera>& t);

 protected:
  bool Action() override { return true; }
};

// Holds a stored reference to an engine object, outside any injection.
class Holder final : public Core::Base::CoreAction {
 public:
  Engine::Ref<Engine::Object> target;
  static void Reflect(Core::Base::NodeBuilder<Holder>& t);

 protected:
  bool Action() override { return true; }
};

// A component with an input port bound to a method that fires an output port.
class Relay final : public Core::Base::CoreComponent {
 public:
  Core::Base::InputCorePort In;
  Core::Base::OutputCorePort Out;
  Core::Base::InputCorePort Unbound;
  int received = 0;

  static void Reflect(Core::Base::NodeBuilder<Relay>& t);

 private:
  void Receive();
};

// Not a node at all.
class NotANode final : public Engine::Component {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<NotANode>& t);
};

}  // namespace Vorn::Testing
