#pragma once
// Ports: the joints of a graph, held by value inside their node. An output port keeps the
// identities of the input ports it connects to (stored) and, once wired, a listener per
// connection (not stored). Firing an output port runs its listeners in order,
// synchronously, from a snapshot of the list; when one of several listeners throws, the
// error is logged naming the entity, the node and the port, and the others still run.
//
// A wired listener is the target input port itself; a port with one such listener fires it
// without touching any other memory, which keeps a chain of actions close to the cost of
// plain virtual calls. Nodes removed while a chain runs stay in memory (dead, their input
// ports unbound) until a safe point, so a firing never reaches freed memory.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Interfaces.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Callback.h"

namespace Vorn::Core::Base {

class CoreEntity;
using Engine::Callback;

// Bounds how deep a chain may go. A graph whose chain leads back into itself (an action's
// OnExecuted connected to its own Execute) would otherwise overflow the stack and end the
// process; instead the chain stops with ChainTooDeepError, which the engine callback that
// started it reports, and the frame goes on. The bound is stack the chain may use, which
// costs one compare per call to check.
class ChainGuard {
 public:
  // Stack a chain may use below the place where the guard was armed on this thread.
  static constexpr std::uintptr_t ChainStackBytes = 4u << 20;
  // Sets the bound for the calling thread, once; wiring does it. Without it nothing is bounded.
  static void Arm();
  static bool TooDeep() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < _limit; }

 private:
  static inline thread_local constinit std::uintptr_t _limit = 0;
};

class ChainTooDeepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

  // What Invoke runs. Not stored; set at wiring, cleared when the node is removed.
  Callback InvokeAction;
  // The entity that wired the port, while it is wired: the error of a chain that goes too
  // deep names it, the node and the port.
  const CoreEntity* WiredBy = nullptr;

  void Invoke() const {
    if (!InvokeAction) return;
    if (ChainGuard::TooDeep()) [[unlikely]]
      StopTooDeep();
    InvokeAction();
    // Keeps the call from becoming a jump: a chain that loops back into itself must use
    // stack, so that the guard above finds it, rather than spin for ever.
    asm volatile("" ::: "memory");
  }

  static void Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t);

 private:
  [[noreturn, gnu::noinline, gnu::cold]] void StopTooDeep() const;
};

// The listeners of an output port: ordered, a callback added twice runs twice, removal
// takes the most recent equal registration, and a firing runs the list as it stood when
// it began. One listener that is a wired input port is held apart and fired directly.
class PortListeners {
 public:
  // `owner` is the port these are the listeners of; it names the port when one throws.
  void Invoke(const CorePort& owner) const {
    if (_port) {
      _port->Invoke();
    } else {
      _many.InvokeIsolated(&ListenerFailed, &owner);
    }
  }
  void Add(Callback callback);
  // A wired connection to `target`.
  void Add(InputCorePort& target) { Add(ToListener(target)); }
  // Removes the most recent registration equal to `callback`.
  bool Remove(const Callback& callback);
  // Removes every connection to `target`.
  void RemoveAll(const InputCorePort& target);
  void Clear();
  std::size_t Count() const { return (_port ? 1 : 0) + _many.Count(); }

  // The listener a wired connection to `target` is: equal to Callback::Bind of its Invoke.
  static Callback ToListener(const InputCorePort& target) { return Callback::Bind<&InputCorePort::Invoke>(&target); }

 private:
  // Logs what a listener threw and lets the firing go on; a chain that went too deep
  // goes on unwinding, since every sibling would go as deep.
  [[gnu::cold]] static void ListenerFailed(const void* owner, const Callback& listener, std::size_t index);

  InputCorePort* _port = nullptr;
  Engine::CallbackList _many;
};

class OutputCorePort final : public CorePort {
 public:
  using CorePort::CorePort;

  // One entry per connection, in connection order. Stored.
  std::vector<InputCorePort> Connections;
  // The listeners Invoke runs. Not stored; filled at wiring and by AddListener.
  PortListeners InvocationList;

  void Invoke() const { InvocationList.Invoke(*this); }
  void AddListener(Callback callback) { InvocationList.Add(std::move(callback)); }
  // Removes the most recent registration of the same target and method.
  void RemoveListener(const Callback& callback) { InvocationList.Remove(callback); }
  std::size_t ListenerCount() const { return InvocationList.Count(); }

  // Adds a stored connection entry to `target` (an authoring operation; it binds nothing).
  void Connect(const InputCorePort& target);

  static void Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t);
};

}  // namespace Vorn::Core::Base
