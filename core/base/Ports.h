#pragma once
// Ports: the joints of a graph, held by value inside their node. An output port keeps the
// identities of the input ports it connects to (stored) and, once wired, a listener per
// connection (not stored). Firing an output port runs its listeners in order,
// synchronously, from a snapshot of the list; when one of several listeners throws, the
// error is logged naming the entity, the node and the port, and the others still run.
//
// A port holds inline only what a chain reads, its bound call or its first listener, and
// a pointer to a record out of line with the rest (its identifiers, an output port's
// connections). So an action's Execute and OnExecuted take its first cache line together
// with the action's own first fields. A record is made with its port and stays with it;
// assigning a port copies or moves what the record holds. A wired listener is the target
// input port itself, and a port with one such listener fires it without touching any
// other memory. Nodes removed while a chain runs stay in memory (dead, their input ports
// unbound) until a safe point, so a firing never reaches freed memory.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Interfaces.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Identifier.h"
#include "engine/runtime/Math.h"

namespace Vorn::Core::Base {

class CoreAction;
class CoreEntity;
class InputCorePort;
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

// The stored identifiers of a port, in its record.
struct PortIds {
  Identifier parentID;
  Identifier portID;
};

// The base of both port kinds; satisfies Interfaces::ICorePort.
class CorePort {
 public:
  std::string ParentID() const { return _ids->parentID.Text(); }
  void SetParentID(std::string id) { _ids->parentID = Identifier(id); }
  std::string PortID() const { return _ids->portID.Text(); }
  void SetPortID(std::string id) { _ids->portID = Identifier(id); }

  // The identifiers as the values they are held as.
  const Identifier& ParentIdentifier() const { return _ids->parentID; }
  void SetParentIdentifier(Identifier id) { _ids->parentID = std::move(id); }
  const Identifier& PortIdentifier() const { return _ids->portID; }
  void SetPortIdentifier(Identifier id) { _ids->portID = std::move(id); }

  static void Reflect(Engine::Reflection::TypeBuilder<CorePort>& t);

  // The port kinds free their records.
  ~CorePort() = default;

 protected:
  // Takes a record made by the port kind, with a fresh PortID and an empty ParentID.
  explicit CorePort(PortIds* ids) : _ids(ids) {}
  CorePort(const CorePort&) = delete;
  CorePort& operator=(const CorePort&) = delete;

  PortIds* _ids;
};

class InputCorePort final : public CorePort {
 public:
  // A fresh PortID and an empty ParentID.
  InputCorePort();
  // A fresh PortID and the node's NodeID as ParentID.
  explicit InputCorePort(const Interfaces::ICoreNode& node);
  InputCorePort(const InputCorePort& other);
  InputCorePort(InputCorePort&& other) noexcept;
  InputCorePort& operator=(const InputCorePort& other);
  InputCorePort& operator=(InputCorePort&& other) noexcept;
  ~InputCorePort();

  // A connection entry naming a target port by its parent node and port identifiers.
  static InputCorePort Target(std::string parentID, std::string portID);
  static InputCorePort Target(Identifier parentID, Identifier portID);

  // What Invoke runs. Not stored; set at wiring, cleared when the node is removed.
  Callback InvokeAction;

  // The entity that wired the port, while it is wired: the error of a chain that goes too
  // deep names it, the node and the port.
  const CoreEntity* WiredBy() const;
  void SetWiredBy(const CoreEntity* entity);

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
// it began. One word: either the one listener that is a wired input port, fired directly,
// or the list of all of them.
class PortListeners {
 public:
  PortListeners() = default;
  PortListeners(const PortListeners&) = delete;
  PortListeners& operator=(const PortListeners&) = delete;
  PortListeners(PortListeners&& other) noexcept : _word(std::exchange(other._word, 0)) {}
  PortListeners& operator=(PortListeners&& other) noexcept;
  ~PortListeners();

  // `owner` is the port these are the listeners of; it names the port when one throws.
  void Invoke(const CorePort& owner) const {
    const std::uintptr_t word = _word;
    if (word & PortBit) {
      reinterpret_cast<const InputCorePort*>(word & ~PortBit)->Invoke();
    } else if (word) {
      // The list pins its own block; the list object may go while it fires.
      reinterpret_cast<const Engine::CallbackList*>(word)->InvokeIsolated(&ListenerFailed, &owner);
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
  std::size_t Count() const;

  // The listener a wired connection to `target` is: equal to Callback::Bind of its Invoke.
  static Callback ToListener(const InputCorePort& target) { return Callback::Bind<&InputCorePort::Invoke>(&target); }

 private:
  static constexpr std::uintptr_t PortBit = 1;
  InputCorePort* LonePort() const {
    return (_word & PortBit) ? reinterpret_cast<InputCorePort*>(_word & ~PortBit) : nullptr;
  }
  Engine::CallbackList* List() const {
    return (_word & PortBit) ? nullptr : reinterpret_cast<Engine::CallbackList*>(_word);
  }
  // The list, made when first needed (in the small-block pools), and freed.
  Engine::CallbackList& MakeList();
  void FreeList();
  // Logs what a listener threw and lets the firing go on; a chain that went too deep
  // goes on unwinding, since every sibling would go as deep.
  [[gnu::cold]] static void ListenerFailed(const void* owner, const Callback& listener, std::size_t index);

  std::uintptr_t _word = 0;
};

// The identity of an action, kept in the record of its OnExecuted port, which every action
// has, so that the action costs no pointer of its own for it.
struct NodeRecord {
  Identifier nodeID;
  Engine::Vec2 position{0, 0};
};

class OutputCorePort final : public CorePort {
 public:
  // A fresh PortID and an empty ParentID.
  OutputCorePort();
  // A fresh PortID and the node's NodeID as ParentID.
  explicit OutputCorePort(const Interfaces::ICoreNode& node);
  OutputCorePort(OutputCorePort&& other) noexcept;
  OutputCorePort& operator=(OutputCorePort&& other) noexcept;
  ~OutputCorePort();

  // The listeners Invoke runs. Not stored; filled at wiring and by AddListener.
  PortListeners InvocationList;
  // One entry per connection, in connection order. Stored, in the port's record.
  std::vector<InputCorePort>& Connections;

  void Invoke() const { InvocationList.Invoke(*this); }
  void AddListener(Callback callback) { InvocationList.Add(std::move(callback)); }
  // Removes the most recent registration of the same target and method.
  void RemoveListener(const Callback& callback) { InvocationList.Remove(callback); }
  std::size_t ListenerCount() const { return InvocationList.Count(); }

  // Adds a stored connection entry to `target` (an authoring operation; it binds nothing).
  void Connect(const InputCorePort& target);

  static void Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t);

 private:
  friend class CoreAction;
  struct WithNode {};
  // The port of an action, whose record also holds the action's identity.
  explicit OutputCorePort(WithNode);
  NodeRecord& Node() const;
};

static_assert(Interfaces::ICorePort<InputCorePort> && Interfaces::ICorePort<OutputCorePort>);

}  // namespace Vorn::Core::Base
