/*
 * Bounds the stack a chain of ports may use, reports a chain that passes the bound, and keeps the
 * listener lists that output ports fire. Arm sets a per-thread address limit;
 * InputCorePort::Invoke compares its frame with it and calls StopTooDeep once below. PortListeners
 * switches between one direct port pointer and a general callback list, and the two are never
 * filled together. Connect works on stored identifiers alone, so it leaves those listeners
 * untouched.
 */
#include "core/base/Ports.h"

#include <pthread.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "engine/Guid.h"

namespace Vorn::Core::Base {

void ChainGuard::Arm() {
  if (_limit) return;
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // The stack grows downwards, so the limit is a lower address. The fallback is 1 because a _limit
  // of 0 means not armed yet.
  std::uintptr_t limit = here > ChainStackBytes ? here - ChainStackBytes : 1;
  // Never closer to the end of the thread's stack than the room that unwinding and the
  // report of the error need.
  constexpr std::uintptr_t reserve = 512u << 10;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0 && low) {
      // The higher address wins: with 2 MiB of stack left below this frame, the 4 MiB allowance
      // would run past the end, so the chain gets about 1.5 MiB.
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
        // Matching by address finds the field that holds this very port, so the message can give
        // its name beside the identifier.
        if (CoreNodeExtensions::ConvertFieldInfoToPort(*owner, field) == this) port = field->name + " (" + port + ")";
      }
    }
  }
  throw ChainTooDeepError("Chain stopped at input port " + port + " of node " + node + " in " + entity +
                          ": it went deeper than a chain may (does a connection lead back into the same chain?)");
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
  // The direct slot is taken only while both stores are empty; otherwise this port would run ahead
  // of listeners added earlier.
  if (wired && !_port && _many.Empty()) {
    _port = static_cast<InputCorePort*>(const_cast<void*>(callback.Target()));
    return;
  }
  if (_port) {
    // The port held apart was added first, so it must enter the list before the new callback to
    // keep firing order.
    _many.Add(ToListener(*_port));
    _port = nullptr;
  }
  _many.Add(std::move(callback));
}

bool PortListeners::Remove(const Callback& callback) {
  if (_port) {
    // While _port is set the list is empty, so a mismatch means there is nothing to remove.
    if (!(ToListener(*_port) == callback)) return false;
    _port = nullptr;
    return true;
  }
  return _many.Remove(callback);
}

void PortListeners::RemoveAll(const InputCorePort& target) {
  if (_port == &target) _port = nullptr;
  const Callback listener = ToListener(target);
  // Each Remove takes out one registration, so a port connected twice needs two passes before the
  // call returns false.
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
  t.Name("Vorn.Core.Base.CorePort").Hidden();
  t.Field("_parentID", &CorePort::_parentID).Private().Stored().ReadOnly();
  t.Field("_portID", &CorePort::_portID).Private().Stored().ReadOnly();
}

void InputCorePort::Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t) {
  t.Name("Vorn.Core.Base.InputCorePort").Base<CorePort>().Hidden();
  t.Internal(&InputCorePort::InvokeAction);
  t.Internal(&InputCorePort::WiredBy);
}

void OutputCorePort::Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t) {
  t.Name("Vorn.Core.Base.OutputCorePort").Base<CorePort>().Hidden();
  t.Field("Connections", &OutputCorePort::Connections);
  t.Internal(&OutputCorePort::InvocationList);
}

}  // namespace Vorn::Core::Base
