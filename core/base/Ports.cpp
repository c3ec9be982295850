#include "core/base/Ports.h"

#include <exception>

#include <pthread.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "engine/runtime/Guid.h"
#include "engine/runtime/Log.h"

namespace Vorn::Core::Base {

namespace {

// "Vorn.Core.Actions.Delay <node id>", and the name of `port` among the node's fields,
// found on the cold path from the entity that wired the node.
template <class Port>
std::string DescribeNodeAndPort(const CoreEntity* entity, const CorePort& port, std::string& portName) {
  portName = port.PortID();
  if (!entity) return port.ParentID();
  Interfaces::ICoreNode* owner = CoreGraphExtensions::FindNodeByID(*entity, port.ParentID());
  if (!owner) return port.ParentID();
  for (const auto* field : CoreNodeExtensions::GetPortsAsFields<Port>(*owner)) {
    if (CoreNodeExtensions::ConvertFieldInfoToPort(*owner, field) == &port) {
      portName = field->name + " (" + port.PortID() + ")";
    }
  }
  const auto instance = CoreNodeExtensions::InstanceOf(*owner);
  return instance ? instance.Type()->FullName() + " " + port.ParentID() : port.ParentID();
}

const InputCorePort* WiredPort(const Callback& listener) {
  if (listener.Owns() || !listener.IsBindingOf<&InputCorePort::Invoke, const InputCorePort>()) return nullptr;
  return static_cast<const InputCorePort*>(listener.Target());
}

}  // namespace

void ChainGuard::Arm() {
  if (_limit) return;
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  std::uintptr_t limit = here > ChainStackBytes ? here - ChainStackBytes : 1;
  // Never closer to the end of the thread's stack than the room that unwinding and the
  // report of the error need.
  constexpr std::uintptr_t reserve = 512u << 10;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0 && low) {
      limit = std::max(limit, reinterpret_cast<std::uintptr_t>(low) + reserve);
    }
    pthread_attr_destroy(&attributes);
  }
  _limit = limit;
}

void InputCorePort::StopTooDeep() const {
  // Only a wired port runs, so its entity and node are alive; the names are looked up
  // here, on the cold path, rather than kept in every port.
  std::string port = PortID();
  std::string node = ParentID();
  std::string entity = "an entity";
  if (WiredBy) {
    entity = WiredBy->Describe();
    if (Interfaces::ICoreNode* owner = CoreGraphExtensions::FindNodeByID(*WiredBy, ParentID())) {
      if (const auto instance = CoreNodeExtensions::InstanceOf(*owner)) node = instance.Type()->FullName() + " " + node;
      for (const auto* field : CoreNodeExtensions::GetPortsAsFields<InputCorePort>(*owner)) {
        if (CoreNodeExtensions::ConvertFieldInfoToPort(*owner, field) == this) port = field->name + " (" + port + ")";
      }
    }
  }
  throw ChainTooDeepError("Chain stopped at input port " + port + " of node " + node + " in " + entity +
                          ": it went deeper than a chain may (does a connection lead back into the same chain?)");
}

void PortListeners::ListenerFailed(const void* owner, const Callback& listener, std::size_t index) {
  std::string what;
  try {
    throw;
  } catch (const ChainTooDeepError&) {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "an exception that is not a std::exception";
  }
  const auto& port = *static_cast<const OutputCorePort*>(static_cast<const CorePort*>(owner));
  // Connections are within one entity, so any wired listener knows the port's entity.
  const InputCorePort* target = WiredPort(listener);
  const CoreEntity* entity = target ? target->WiredBy : nullptr;
  const PortListeners& listeners = port.InvocationList;
  for (std::size_t i = 0; !entity && i < listeners._many.Count(); ++i) {
    if (const InputCorePort* sibling = WiredPort(listeners._many.At(i))) entity = sibling->WiredBy;
  }
  std::string portName;
  const std::string node = DescribeNodeAndPort<OutputCorePort>(entity, port, portName);
  std::string by = "listener " + std::to_string(index + 1);
  if (target) {
    std::string targetPort;
    const std::string targetNode = DescribeNodeAndPort<InputCorePort>(target->WiredBy, *target, targetPort);
    by += ", input port " + targetPort + " of node " + targetNode + ",";
  } else {
    by += " (added in code)";
  }
  Engine::Log::Error("Output port " + portName + " of node " + node + " in " +
                     (entity ? entity->Describe() : std::string("an entity")) + ": its " + by + " threw: " + what +
                     "; the port's other listeners go on");
}

CorePort::CorePort() : _portID(Engine::Guid::NewText()) {}

CorePort::CorePort(const Interfaces::ICoreNode& node) : _parentID(node.NodeID()), _portID(Engine::Guid::NewText()) {}

CorePort::~CorePort() = default;

InputCorePort InputCorePort::Target(std::string parentID, std::string portID) {
  InputCorePort entry;
  entry.SetParentID(std::move(parentID));
  entry.SetPortID(std::move(portID));
  return entry;
}

void PortListeners::Add(Callback callback) {
  const bool wired = !callback.Owns() && callback.IsBindingOf<&InputCorePort::Invoke, const InputCorePort>();
  if (wired && !_port && _many.Empty()) {
    _port = static_cast<InputCorePort*>(const_cast<void*>(callback.Target()));
    return;
  }
  if (_port) {
    _many.Add(ToListener(*_port));
    _port = nullptr;
  }
  _many.Add(std::move(callback));
}

bool PortListeners::Remove(const Callback& callback) {
  if (_port) {
    if (!(ToListener(*_port) == callback)) return false;
    _port = nullptr;
    return true;
  }
  return _many.Remove(callback);
}

void PortListeners::RemoveAll(const InputCorePort& target) {
  if (_port == &target) _port = nullptr;
  const Callback listener = ToListener(target);
  while (_many.Remove(listener)) {
  }
}

void PortListeners::Clear() {
  _port = nullptr;
  _many.Clear();
}

void OutputCorePort::Connect(const InputCorePort& target) {
  Connections.push_back(InputCorePort::Target(target.ParentID(), target.PortID()));
}

void CorePort::Reflect(Engine::Reflection::TypeBuilder<CorePort>& t) {
  t.Hidden();
  t.Field("_parentID", &CorePort::_parentID).Private().Stored().ReadOnly();
  t.Field("_portID", &CorePort::_portID).Private().Stored().ReadOnly();
}

void InputCorePort::Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t) {
  t.Base<CorePort>().Hidden();
  t.Internal(&InputCorePort::InvokeAction);
  t.Internal(&InputCorePort::WiredBy);
}

void OutputCorePort::Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t) {
  t.Base<CorePort>().Hidden();
  t.Field("Connections", &OutputCorePort::Connections);
  t.Internal(&OutputCorePort::InvocationList);
}

}  // namespace Vorn::Core::Base
