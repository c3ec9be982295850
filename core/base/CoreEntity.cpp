#include "core/base/CoreEntity.h"

#include <algorithm>

#include "core/base/Extensions.h"
#include "core/base/GraphCheck.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/LoadIssue.h"

namespace Vorn::Core::Base {

using Engine::Reflection::FieldInfo;
using Engine::Reflection::Instance;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;
using Engine::Reflection::ValueKind;
using Interfaces::ICoreNode;

std::vector<ICoreNode*> CoreEntity::Nodes() const {
  std::vector<ICoreNode*> nodes;
  if (OwnerOrNull()) {
    for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
      Engine::Component& c = Owner().ComponentAt(i);
      if (!c.IsAlive()) continue;
      if (auto* node = dynamic_cast<CoreComponent*>(&c)) nodes.push_back(node);
    }
  }
  for (const auto& action : _actions) {
    if (action) nodes.push_back(action.get());
  }
  return nodes;
}

std::vector<CoreComponent*> CoreEntity::Components() const {
  std::vector<CoreComponent*> out;
  if (!OwnerOrNull()) return out;
  for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
    Engine::Component& c = Owner().ComponentAt(i);
    if (auto* node = dynamic_cast<CoreComponent*>(&c); node && c.IsAlive()) out.push_back(node);
  }
  return out;
}

ICoreNode* CoreEntity::CreateNode(const TypeInfo& type) {
  const Registry& registry = Registry::Global();
  if (const TypeInfo* component = registry.Find<CoreComponent>(); component && type.IsA(*component)) {
    return CoreEntityExtensions::CreateCoreComponent(*this, type);
  }
  if (const TypeInfo* action = registry.Find<CoreAction>(); action && type.IsA(*action)) {
    return CoreEntityExtensions::CreateCoreAction(*this, type);
  }
  Engine::Log::Error("Cant Create Node of Type: " + type.ShortName());
  return nullptr;
}

void CoreEntity::RemoveNode(ICoreNode* node) {
  if (auto* component = dynamic_cast<CoreComponent*>(node)) {
    Engine::SceneObject::DestroyComponentImmediate(*component);
    return;
  }
  if (auto* action = dynamic_cast<CoreAction*>(node)) {
    for (auto it = _actions.begin(); it != _actions.end(); ++it) {
      if (it->get() == action) {
        Detach(*action);
        // The action may be the one running now (removing itself), and the chain goes on
        // reading its ports: it is freed at the application's next release point.
        if (Engine::Application* app = App()) {
          app->ReleaseLater(std::move(*it));
        } else {
          _removed.push_back(std::move(*it));
        }
        _actions.erase(it);
        return;
      }
    }
    return;
  }
  const Instance instance =
      node ? Instance(dynamic_cast<void*>(node), Registry::Global().Find(typeid(*node))) : Instance();
  Engine::Log::Error("Cant remove Node. Node not found: " + (instance.Type()
                                                                 ? instance.Type()->ShortName()
                                                                 : std::string(node ? typeid(*node).name() : "null")));
}

void CoreEntity::Created() {
  for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
    auto* other = dynamic_cast<CoreEntity*>(&Owner().ComponentAt(i));
    if (other == this) break;
    if (other && other->IsAlive()) {
      throw Engine::ConfigurationError("Scene object '" + Owner().Name() +
                                       "' already has a CoreEntity; a second one is not wired");
    }
  }
  Wire();
}

void CoreEntity::Destroyed() {
  // The components of the object may outlive the entity; none may keep a listener into
  // the actions that go with it. When the whole object goes, they go together, and the
  // destroy callbacks of the other components may still run chains through the actions.
  if (Owner().IsBeingDestroyed()) return;
  for (const auto& action : _actions) {
    if (action) Detach(*action);
  }
}

void CoreEntity::Detach(ICoreNode& node) {
  for (CorePort* raw : CoreNodeExtensions::GetPorts<OutputCorePort>(node)) {
    static_cast<OutputCorePort*>(raw)->InvocationList.Clear();
  }
  const auto inputs = CoreNodeExtensions::GetPorts<InputCorePort>(node);
  for (CorePort* raw : inputs) {
    auto* port = static_cast<InputCorePort*>(raw);
    port->InvokeAction = Callback();
    port->WiredBy = nullptr;
  }
  if (inputs.empty()) return;
  for (ICoreNode* other : Nodes()) {
    if (other == &node) continue;
    for (CorePort* raw : CoreNodeExtensions::GetPorts<OutputCorePort>(*other)) {
      auto& listeners = static_cast<OutputCorePort*>(raw)->InvocationList;
      for (CorePort* input : inputs) listeners.RemoveAll(*static_cast<InputCorePort*>(input));
    }
  }
}

void CoreEntity::Wire() {
  if (_wired) return;
  _wired = true;
  ChainGuard::Arm();
  const auto nodes = Nodes();
  BindInputPorts(nodes);
  BindOutputPorts(nodes);
  InjectDependencies(nodes);
}

void CoreEntity::BindInputPorts(const std::vector<ICoreNode*>& nodes) {
  const TypeInfo* actionType = Registry::Global().Find<CoreAction>();
  for (ICoreNode* node : nodes) {
    const Instance instance = CoreNodeExtensions::InstanceOf(*node);
    if (!instance) continue;
    const auto* thunk = instance.Type()->Attribute<Attributes::ExecuteThunkAttribute>();
    for (const FieldInfo* field : CoreNodeExtensions::GetPortsAsFields<InputCorePort>(*node)) {
      const auto* bind = field->Attribute<Attributes::BindInputPortAttribute>();
      if (!bind) continue;
      auto& port = *static_cast<InputCorePort*>(CoreNodeExtensions::ConvertFieldInfoToPort(*node, field));
      port.WiredBy = this;
      if (thunk && field->declaringType == actionType) {
        // Execute of a concrete action: its own thunk calls its Action() directly.
        port.InvokeAction = Callback::FromRaw(instance.Object(), thunk->execute);
      } else {
        port.InvokeAction =
            Callback::FromRaw(instance.Type()->CastTo(instance.Object(), *field->declaringType), bind->invoke);
      }
    }
  }
}

void CoreEntity::BindOutputPorts(const std::vector<ICoreNode*>& nodes) {
  for (ICoreNode* node : nodes) {
    for (const FieldInfo* field : CoreNodeExtensions::GetPortsAsFields<OutputCorePort>(*node)) {
      auto* port = static_cast<OutputCorePort*>(CoreNodeExtensions::ConvertFieldInfoToPort(*node, field));
      if (!port) continue;
      for (const InputCorePort& entry : port->Connections) {
        ICoreNode* targetNode = CoreGraphExtensions::FindNodeByID(nodes, entry.ParentID());
        const char* problem = nullptr;
        InputCorePort* target = nullptr;
        if (!targetNode) {
          problem = "names no node of the entity";
        } else {
          CorePort* found = CoreNodeExtensions::GetPortByID(*targetNode, entry.PortID());
          if (!found) {
            problem = "names no port of its node";
          } else if (!(target = dynamic_cast<InputCorePort*>(found))) {
            problem = "names a port that is not an input port";
          }
        }
        if (problem) {
          Engine::Log::Warning("Skipped connection of " + ToString() + ": output port '" + field->name + "' (" +
                               port->PortID() + ") of node " + node->NodeID() + " to node " + entry.ParentID() +
                               ", port " + entry.PortID() + " " + problem);
          continue;
        }
        port->InvocationList.Add(*target);
      }
    }
  }
}

void CoreEntity::InjectDependencies(const std::vector<ICoreNode*>& nodes) {
  const Registry& registry = Registry::Global();
  const TypeInfo* coreComponentType = registry.Find<CoreComponent>();
  // Every injected field learns its name first, so that one left empty by a failure
  // below still says which it is when its action runs.
  for (const auto& action : _actions) {
    const Instance instance = action ? CoreNodeExtensions::InstanceOf(*action) : Instance();
    if (!instance) continue;
    for (const FieldInfo* field : instance.Type()->Fields()) {
      if (const auto* inject = field->Attribute<Attributes::InjectComponentAttribute>()) {
        inject->name(instance.FieldAddress(*field), &field->name);
      }
    }
  }
  for (const auto& action : _actions) {
    if (!action) continue;
    const Instance instance = CoreNodeExtensions::InstanceOf(*action);
    if (!instance) continue;
    for (const FieldInfo* field : instance.Type()->Fields()) {
      if (!field->Has<Attributes::InjectComponentAttribute>()) continue;
      const auto& type = *field->type;
      if (type.kind != ValueKind::ObjectRef || !type.targetIsComponent) continue;  // left untouched
      void* address = instance.FieldAddress(*field);
      const TypeInfo* declared = registry.Find(type.target);
      const std::string prefix = "Entity Dependency Injection Failed. Entity: " + ToString() +
                                 "has no valid node: " + Engine::Reflection::TypeNameOf(type.target);
      if (declared && coreComponentType && declared->IsA(*coreComponentType)) {
        ICoreNode* found = CoreGraphExtensions::FindNodeByType(nodes, type.target);
        auto* component = dynamic_cast<CoreComponent*>(found);
        if (!component || !component->IsAlive()) {
          throw Engine::ConfigurationError(prefix + " for Action: " + instance.Type()->FullName());
        }
        type.refSet(address, component);
        continue;
      }
      Engine::Component* match = nullptr;
      for (std::size_t i = 0; i < Owner().ComponentCount() && !match; ++i) {
        Engine::Component& c = Owner().ComponentAt(i);
        if (c.IsAlive() && type.refAccepts(&c)) match = &c;
      }
      if (!match) throw Engine::ConfigurationError(prefix + " for Action: " + field->name);
      type.refSet(address, match);
    }
  }
}

void CoreEntity::FixGraph() {
  const auto nodes = Nodes();
  // 1. Port parents.
  bool parentsFixed = false;
  for (ICoreNode* node : nodes) {
    for (CorePort* port : CoreNodeExtensions::GetPorts<OutputCorePort>(*node)) {
      if (port && port->ParentID() != node->NodeID()) {
        port->SetParentID(node->NodeID());
        parentsFixed = true;
      }
    }
    for (CorePort* port : CoreNodeExtensions::GetPorts<InputCorePort>(*node)) {
      if (port && port->ParentID() != node->NodeID()) {
        port->SetParentID(node->NodeID());
        parentsFixed = true;
      }
    }
  }
  if (parentsFixed) {
    Engine::Log::Info("Ports Parents Is Fixed");
    SetDirty();
  }
  // 2. Empty actions.
  ActionList kept;
  for (const auto& action : _actions) {
    if (action) kept.push_back(action);
  }
  if (kept.size() != _actions.size()) {
    _actions = std::move(kept);
    Engine::Log::Info("Action Graph Is Fixed");
    SetDirty();
  }
  // 3. Dead connections, decided and logged per output port.
  const auto repaired = Nodes();
  for (ICoreNode* node : repaired) {
    for (CorePort* raw : CoreNodeExtensions::GetPorts<OutputCorePort>(*node)) {
      auto* port = static_cast<OutputCorePort*>(raw);
      if (!port) continue;
      std::vector<InputCorePort> alive;
      for (const InputCorePort& entry : port->Connections) {
        ICoreNode* target = CoreGraphExtensions::FindNodeByID(repaired, entry.ParentID());
        if (target && CoreNodeExtensions::GetPortByID(*target, entry.PortID())) alive.push_back(entry);
      }
      if (alive.size() != port->Connections.size()) {
        port->Connections = std::move(alive);
        Engine::Log::Info("Connection Graph Is Fixed");
        SetDirty();
      }
    }
  }
}

void CoreEntity::Serialize() {
  _serializedActions.clear();
  for (const auto& action : _actions) {
    if (action) _serializedActions.emplace_back(*action);
  }
}

void CoreEntity::Deserialize() {
  _actions.clear();
  // Loaded from a file, every problem names its place there and a bad member costs only
  // itself; a copy made in memory holds what the live actions held, ranges aside.
  Engine::LoadScope* scope = Engine::LoadScope::Current();
  std::vector<GraphCheck::StoredNode> stored;
  for (std::size_t i = 0; i < _serializedActions.size(); ++i) {
    const std::string entry = ".fields._serializedActions[" + std::to_string(i) + "]";
    Engine::Json::Options read;
    read.checkRanges = scope != nullptr;
    if (scope) {
      read.problems = [&](const Engine::Json::JsonError& e) {
        scope->Report(entry + ".SerializedData" + e.Path().substr(std::min<std::size_t>(1, e.Path().size())),
                      e.Message());
      };
    }
    try {
      _actions.push_back(_serializedActions[i].Deserialize(read));
      if (scope) stored.push_back({_actions.back().get(), scope->Path() + entry + ".SerializedData"});
    } catch (const std::exception& e) {
      // One bad entry must not cost the others: skip it and say which one it was.
      if (!scope) {
        Engine::Log::Error("Skipped stored action " + std::to_string(i) + " of " + ToString() + ": " + e.what());
      } else if (dynamic_cast<const std::invalid_argument*>(&e)) {
        scope->Report(entry + ".NodeTypeName", e.what());
      } else {
        scope->Report(entry + ".SerializedData", std::string(e.what()) + "; the action is skipped");
      }
    }
  }
  if (!scope || !OwnerOrNull()) return;
  std::vector<GraphCheck::StoredNode> nodes;
  for (CoreComponent* component : Components()) nodes.push_back({component, scope->PathOf(*component) + ".fields"});
  nodes.insert(nodes.end(), stored.begin(), stored.end());
  std::string object = Owner().Name();
  for (const Engine::SceneObject* p = Owner().Parent(); p; p = p->Parent()) object.insert(0, p->Name() + "/");
  GraphCheck::Check(nodes, object, *scope);
}

std::string CoreEntity::ToString() const {
  return (OwnerOrNull() ? Owner().Name() : std::string()) + " (Vorn.Core.Base.CoreEntity)";
}

void CoreEntity::Reflect(Engine::Reflection::TypeBuilder<CoreEntity>& t) {
  t.Base<Engine::Component>().Group("Core");
  t.Internal(&CoreEntity::_actions);
  t.Internal(&CoreEntity::_removed);
  t.Field("_serializedActions", &CoreEntity::_serializedActions).Private().Stored();
  t.Field("_position", &CoreEntity::_position).Private().Stored();
  t.Field("_scale", &CoreEntity::_scale).Private().Stored();
  t.Internal(&CoreEntity::_wired).Internal(&CoreEntity::_dirtyCount);
  t.Implements<Interfaces::ICoreGraph>();
}

}  // namespace Vorn::Core::Base
