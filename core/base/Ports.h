#pragma once
// Ports: the joints of a graph, held by value inside their node. An output port keeps the
// identities of the input ports it connects to (stored) and, once wired, a listener per
// connection (not stored). Firing an output port runs its listeners in order,
// synchronously, from a snapshot of the list.
//
// A port holds inline only what a chain reads, its bound call or its first listener, so
// that an action's Execute and OnExecuted sit in the action's first cache line; its
// identifiers live in a small record out of line. A wired listener is the target input
// port itself, and a port with one such listener fires it without touching any other
// memory. Nodes removed while a chain runs stay in memory (dead, their input ports
// unbound) until a safe point, so a firing never reaches freed memory.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Interfaces.h"
#include "engine/Callback.h"
#include "engine/Identifier.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

class CoreEntity;
using Engine::Callback;
using Engine::Identifier;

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

// What a port keeps out of line: its stored identifiers, and for a wired input port the
// entity that wired it (the error of a chain that goes too deep names it).
struct PortRecord {
  Identifier parentID;
  Identifier portID;
  const CoreEntity* wiredBy = nullptr;
};

// The base of both port kinds; satisfies Interfaces::ICorePort.
class CorePort {
 public:
  std::string ParentID() const { return Ids().parentID.Text(); }
  void SetParentID(std::string id) { SetParentIdentifier(Identifier(id)); }
  std::string PortID() const { return Ids().portID.Text(); }
  void SetPortID(std::string id) { SetPortIdentifier(Identifier(id)); }

  // The identifiers as the values they are held as.
  const Identifier& ParentIdentifier() const { return Ids().parentID; }
  void SetParentIdentifier(Identifier id) { Record().parentID = std::move(id); }
  const Identifier& PortIdentifier() const { return Ids().portID; }
  void SetPortIdentifier(Identifier id) { Record().portID = std::move(id); }

  static void Reflect(Engine::Reflection::TypeBuilder<CorePort>& t);

  // A fresh PortID and an empty ParentID.
  CorePort();
  // A fresh PortID and the node's NodeID as ParentID.
  explicit CorePort(const Interfaces::ICoreNode& node);

 protected:
  // Only the two port kinds are made.
  CorePort(const CorePort& other);
  CorePort(CorePort&& other) noexcept : _record(std::exchange(other._record, nullptr)) {}
  CorePort& operator=(const CorePort& other);
  CorePort& operator=(CorePort&& other) noexcept;

 public:
  ~CorePort();

 protected:
  const PortRecord& Ids() const;
  PortRecord& Record();

 private:
  // Null only once the port was moved from: it then reads as having no identifiers.
  PortRecord* _record;
};

class InputCorePort final : public CorePort {
 public:
  using CorePort::CorePort;
  InputCorePort(const InputCorePort&) = default;
  InputCorePort(InputCorePort&&) noexcept = default;
  InputCorePort& operator=(const InputCorePort&) = default;
  InputCorePort& operator=(InputCorePort&&) noexcept = default;
  ~InputCorePort() = default;

  // A connection entry naming a target port by its parent node and port identifiers.
  static InputCorePort Target(std::string parentID, std::string portID);
  static InputCorePort Target(Identifier parentID, Identifier portID);

  // What Invoke runs. Not stored; set at wiring, cleared when the node is removed.
  Callback InvokeAction;

  // The entity that wired the port, while it is wired.
  const CoreEntity* WiredBy() const { return Ids().wiredBy; }
  void SetWiredBy(const CoreEntity* entity) { Record().wiredBy = entity; }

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
  void Invoke() const {
    if (_port) {
      _port->Invoke();
    } else {
      _many.Invoke();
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
  InputCorePort* _port = nullptr;
  Engine::CallbackList _many;
};

class OutputCorePort final : public CorePort {
 public:
  using CorePort::CorePort;

  // The listeners Invoke runs. Not stored; filled at wiring and by AddListener. First, so
  // that the single listener a chain reads sits next to the node's other hot members.
  PortListeners InvocationList;
  // One entry per connection, in connection order. Stored.
  std::vector<InputCorePort> Connections;

  void Invoke() const { InvocationList.Invoke(); }
  void AddListener(Callback callback) { InvocationList.Add(std::move(callback)); }
  // Removes the most recent registration of the same target and method.
  void RemoveListener(const Callback& callback) { InvocationList.Remove(callback); }
  std::size_t ListenerCount() const { return InvocationList.Count(); }

  // Adds a stored connection entry to `target` (an authoring operation; it binds nothing).
  void Connect(const InputCorePort& target);

  static void Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t);
};

static_assert(Interfaces::ICorePort<InputCorePort> && Interfaces::ICorePort<OutputCorePort>);

}  // namespace Vorn::Core::Base
