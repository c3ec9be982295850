#pragma once
// Ports: the joints of a graph. An output port keeps the identities of the input ports it
// connects to (stored) and, once wired, a listener per connection (not stored). Firing an
// output port runs its listeners in order, synchronously, from a snapshot of the list.

#include <memory>
#include <string>
#include <vector>

#include "core/base/Interfaces.h"
#include "engine/Callback.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

using Engine::Callback;

class CorePort : public Interfaces::ICorePort {
 public:
  // A fresh PortID and an empty ParentID.
  CorePort();
  // A fresh PortID and the node's NodeID as ParentID.
  explicit CorePort(const Interfaces::ICoreNode& node);
  ~CorePort() override = 0;

  const std::string& ParentID() const override { return _parentID; }
  void SetParentID(std::string id) override { _parentID = std::move(id); }
  const std::string& PortID() const override { return _portID; }
  void SetPortID(std::string id) override { _portID = std::move(id); }

  static void Reflect(Engine::Reflection::TypeBuilder<CorePort>& t);

 protected:
  CorePort(const CorePort&) = default;
  CorePort& operator=(const CorePort&) = default;

 private:
  std::string _parentID;
  std::string _portID;
};

class InputCorePort final : public CorePort {
 public:
  using CorePort::CorePort;
  InputCorePort(const InputCorePort&) = default;
  InputCorePort& operator=(const InputCorePort&) = default;

  // A connection entry naming a target port by its parent node and port identifiers.
  static InputCorePort Target(std::string parentID, std::string portID);

  // What Invoke runs. Not stored; set at wiring.
  Callback InvokeAction;

  void Invoke() const {
    if (InvokeAction && (!_boundNode || _boundNode->alive)) InvokeAction();
  }
  // Binds InvokeAction to a method of `node`; the call is skipped once the node is gone.
  void Bind(Callback action, std::shared_ptr<Engine::Anchor> node) {
    InvokeAction = std::move(action);
    _boundNode = std::move(node);
  }

  static void Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t);

 private:
  std::shared_ptr<Engine::Anchor> _boundNode;
};

class OutputCorePort final : public CorePort {
 public:
  using CorePort::CorePort;

  // One entry per connection, in connection order. Stored.
  std::vector<InputCorePort> Connections;
  // The listeners Invoke runs. Not stored; filled at wiring and by AddListener.
  Engine::CallbackList InvocationList;

  void Invoke() const { InvocationList.Invoke(); }
  void AddListener(Callback callback) { InvocationList.Add(std::move(callback)); }
  // Removes the most recent registration of the same target and method.
  void RemoveListener(const Callback& callback) { InvocationList.Remove(callback); }
  std::size_t ListenerCount() const { return InvocationList.Count(); }

  // Adds a stored connection entry to `target` (an authoring operation; it binds nothing).
  void Connect(const InputCorePort& target);

  static void Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t);
};

// Fires a port field that may still be empty.
inline void Fire(const std::shared_ptr<OutputCorePort>& port) {
  if (port) port->Invoke();
}

}  // namespace Vorn::Core::Base
