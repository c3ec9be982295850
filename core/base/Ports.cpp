/*
 * Gives ports their lifetime, their listener storage and the reports made when a chain fails. Each
 * port constructor takes a pooled record that holds the identifiers, and the matching destructor
 * gives it back with the same record type. Firing an output port goes through its PortListeners
 * word to input ports, whose Invoke checks the bound set by ChainGuard::Arm. A breach throws from
 * StopTooDeep and passes through ListenerFailed unchanged, while other exceptions end there as a
 * log line. Both reports work back from port to node and entity through the entity pointer kept in
 * the input port's record.
 */
#include "core/base/Ports.h"

#include <exception>
#include <memory>
#include <new>

#include <pthread.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SmallAllocator.h"

namespace Vorn::Core::Base {

namespace {

// "Vorn.Core.Actions.Delay <node id>", and the name of `port` among the node's fields,
// found on the cold path from the entity that wired the node.
template <class Port>
std::string DescribeNodeAndPort(const CoreEntity* entity, const CorePort& port, std::string& portName) {
  // The bare identifiers are the fallback: without an entity, or when the node isn't found in it,
  // the report still names the port and its parent by ID.
  portName = port.PortID();
  if (!entity) return port.ParentID();
  Interfaces::ICoreNode* owner = CoreGraphExtensions::FindNodeByID(*entity, port.ParentIdentifier());
  if (!owner) return port.ParentID();
  for (const auto* field : CoreNodeExtensions::GetPortsAsFields<Port>(*owner)) {
    // A port doesn't know its own field name, so the field whose port has this very address is the
    // match. Comparing addresses rather than PortIDs also tells copies apart, since a copied port
    // carries the same identifiers.
    if (CoreNodeExtensions::ConvertFieldInfoToPort(*owner, field) == &port) {
      portName = field->name + " (" + port.PortID() + ")";
    }
  }
  const auto instance = CoreNodeExtensions::InstanceOf(*owner);
  return instance ? instance.Type()->FullName() + " " + port.ParentID() : port.ParentID();
}

// Returns null for a listener added in code. The target is an untyped pointer, so the cast below
// is valid only after the binding is known to be InputCorePort::Invoke.
const InputCorePort* WiredPort(const Callback& listener) {
  if (listener.Owns() || !listener.IsBindingOf<&InputCorePort::Invoke, const InputCorePort>()) return nullptr;
  return static_cast<const InputCorePort*>(listener.Target());
}

}  // namespace

// Later calls on the same thread return at once, so the first call's stack position fixes the
// bound. The stack grows towards lower addresses, so TooDeep compares for a frame address below
// the limit.
void ChainGuard::Arm() {
  if (_limit) return;
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // The fallback is 1 rather than 0 because 0 means not armed.
  std::uintptr_t limit = here > ChainStackBytes ? here - ChainStackBytes : 1;
  // Never closer to the end of the thread's stack than the room that unwinding and the
  // report of the error need.
  constexpr std::uintptr_t reserve = 512u << 10;
  // On an 8 MiB stack armed near its top, the limit stays 4 MiB below this frame. On a 2 MiB stack
  // that point would lie past the end, so the low address plus 512 KiB wins and a chain gets about
  // 1.5 MiB. If the stack can't be queried, the 4 MiB bound stands alone.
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
  // Node and entity start with text that is usable as it stands, and each lookup that succeeds
  // only improves it, so the error is thrown even when nothing can be resolved.
  std::string node = ParentID();
  std::string entity = "an entity";
  if (const CoreEntity* wiredBy = WiredBy()) {
    entity = wiredBy->Describe();
    if (Interfaces::ICoreNode* owner = CoreGraphExtensions::FindNodeByID(*wiredBy, ParentIdentifier())) {
      if (const auto instance = CoreNodeExtensions::InstanceOf(*owner)) node = instance.Type()->FullName() + " " + node;
      for (const auto* field : CoreNodeExtensions::GetPortsAsFields<InputCorePort>(*owner)) {
        if (CoreNodeExtensions::ConvertFieldInfoToPort(*owner, field) == this) port = field->name + " (" + port + ")";
      }
    }
  }
  throw ChainTooDeepError("Chain stopped at input port " + port + " of node " + node + " in " + entity +
                          ": it went deeper than a chain may (does a connection lead back into the same chain?)");
}

// Must be called while the listener's exception is being handled: the bare throw below rethrows it
// to learn its type, and with no current exception that would terminate the process.
void PortListeners::ListenerFailed(const void* owner, const Callback& listener, std::size_t index) {
  std::string what;
  try {
    throw;
  } catch (const ChainTooDeepError&) {
    // ChainTooDeepError is itself a std::exception, so its handler has to come first, or the chain
    // would be logged and go on instead of unwinding.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "an exception that is not a std::exception";
  }
  // Invoke passed the address of a CorePort as void, so the pointer has to go back to CorePort
  // before the downcast to OutputCorePort.
  const auto& port = *static_cast<const OutputCorePort*>(static_cast<const CorePort*>(owner));
  // Connections are within one entity, so any wired listener knows the port's entity.
  const InputCorePort* target = WiredPort(listener);
  const CoreEntity* entity = target ? target->WiredBy() : nullptr;
  // Only a port with several listeners isolates them, so they are in the list.
  const Engine::CallbackList* listeners = port.InvocationList.List();
  // A listener added in code has no entity, so the first wired sibling supplies it. If there is
  // none, entity stays null and the report falls back to identifiers.
  for (std::size_t i = 0; !entity && listeners && i < listeners->Count(); ++i) {
    if (const InputCorePort* sibling = WiredPort(listeners->At(i))) entity = sibling->WiredBy();
  }
  std::string portName;
  const std::string node = DescribeNodeAndPort<OutputCorePort>(entity, port, portName);
  std::string by = "listener " + std::to_string(index + 1);
  if (target) {
    std::string targetPort;
    const std::string targetNode = DescribeNodeAndPort<InputCorePort>(target->WiredBy(), *target, targetPort);
    by += ", input port " + targetPort + " of node " + targetNode + ",";
  } else {
    by += " (added in code)";
  }
  Engine::Log::Error("Output port " + portName + " of node " + node + " in " +
                     (entity ? entity->Describe() : std::string("an entity")) + ": its " + by + " threw: " + what +
                     "; the port's other listeners go on");
}

// --- records --------------------------------------------------------------------------

namespace {

struct InputRecord : PortIds {
  const CoreEntity* wiredBy = nullptr;
};
struct OutputRecord : PortIds {
  std::vector<InputCorePort> connections;
  // Tells the destructor that the record is really an ActionRecord. Records have no virtual
  // destructor, so nothing else carries that fact.
  bool holdsNode = false;
};
struct ActionRecord : OutputRecord {
  NodeRecord node;
};

// Records come from the engine's small-block pools, so a graph's thousands of ports cost
// no allocation each. Each is made with a fresh PortID.
template <class R>
R* MakeRecord() {
  auto* record = new (Engine::SmallBlocks::Allocate(sizeof(R), alignof(R))) R();
  record->portID = Identifier::New();
  return record;
}

// R must be the type the record was made as, because it selects both the destructor that runs and
// the block size returned to the pool.
template <class R>
void FreeRecord(R* record) {
  record->~R();
  Engine::SmallBlocks::Free(record, sizeof(R), alignof(R));
}

InputRecord& InputOf(PortIds* ids) {
  return *static_cast<InputRecord*>(ids);
}
OutputRecord& OutputOf(PortIds* ids) {
  return *static_cast<OutputRecord*>(ids);
}

}  // namespace

InputCorePort::InputCorePort() : CorePort(MakeRecord<InputRecord>()) {}

InputCorePort::InputCorePort(const Interfaces::ICoreNode& node) : InputCorePort() {
  _ids->parentID = node.NodeIdentifier();
}

InputCorePort::InputCorePort(const InputCorePort& other)
    : CorePort(MakeRecord<InputRecord>()), InvokeAction(other.InvokeAction) {
  // Replaces the fresh PortID from MakeRecord, so the copy has the source's identity, including
  // the entity that wired it.
  InputOf(_ids) = InputOf(other._ids);
}

InputCorePort::InputCorePort(InputCorePort&& other) noexcept
    : CorePort(MakeRecord<InputRecord>()), InvokeAction(std::move(other.InvokeAction)) {
  // Only the contents move. The source keeps its own record, so its accessors and destructor still
  // have one to work on.
  InputOf(_ids) = std::move(InputOf(other._ids));
}

InputCorePort& InputCorePort::operator=(const InputCorePort& other) {
  if (this != &other) {
    InputOf(_ids) = InputOf(other._ids);
    InvokeAction = other.InvokeAction;
  }
  return *this;
}

InputCorePort& InputCorePort::operator=(InputCorePort&& other) noexcept {
  if (this != &other) {
    InputOf(_ids) = std::move(InputOf(other._ids));
    InvokeAction = std::move(other.InvokeAction);
  }
  return *this;
}

InputCorePort::~InputCorePort() {
  FreeRecord(&InputOf(_ids));
}

const CoreEntity* InputCorePort::WiredBy() const {
  return InputOf(_ids).wiredBy;
}

void InputCorePort::SetWiredBy(const CoreEntity* entity) {
  InputOf(_ids).wiredBy = entity;
}

InputCorePort InputCorePort::Target(std::string parentID, std::string portID) {
  return Target(Identifier(parentID), Identifier(portID));
}

InputCorePort InputCorePort::Target(Identifier parentID, Identifier portID) {
  InputCorePort entry;
  entry.SetParentIdentifier(std::move(parentID));
  entry.SetPortIdentifier(std::move(portID));
  return entry;
}

// The base is initialised first, so _ids is already set when the reference binds to the vector
// inside the record. That binding lasts for the port's life, which is why moves transfer the
// vector's contents.
OutputCorePort::OutputCorePort() : CorePort(MakeRecord<OutputRecord>()), Connections(OutputOf(_ids).connections) {}

OutputCorePort::OutputCorePort(const Interfaces::ICoreNode& node) : OutputCorePort() {
  _ids->parentID = node.NodeIdentifier();
}

OutputCorePort::OutputCorePort(WithNode)
    : CorePort(MakeRecord<ActionRecord>()), Connections(OutputOf(_ids).connections) {
  OutputOf(_ids).holdsNode = true;
}

OutputCorePort::OutputCorePort(OutputCorePort&& other) noexcept
    : CorePort(MakeRecord<OutputRecord>()),
      InvocationList(std::move(other.InvocationList)),
      Connections(OutputOf(_ids).connections) {
  // Only the PortIds part is moved. Taking holdsNode along would mark this plain OutputRecord as
  // an ActionRecord, and the destructor would then free it with the wrong type and size.
  static_cast<PortIds&>(OutputOf(_ids)) = std::move(static_cast<PortIds&>(OutputOf(other._ids)));
  Connections = std::move(other.Connections);
}

OutputCorePort& OutputCorePort::operator=(OutputCorePort&& other) noexcept {
  if (this != &other) {
    static_cast<PortIds&>(OutputOf(_ids)) = std::move(static_cast<PortIds&>(OutputOf(other._ids)));
    Connections = std::move(other.Connections);
    InvocationList = std::move(other.InvocationList);
  }
  return *this;
}

OutputCorePort::~OutputCorePort() {
  if (OutputOf(_ids).holdsNode) {
    FreeRecord(static_cast<ActionRecord*>(_ids));
  } else {
    FreeRecord(&OutputOf(_ids));
  }
}

// Valid only for a port made with WithNode; the cast isn't checked, and another port's record has
// no node behind it.
NodeRecord& OutputCorePort::Node() const {
  return static_cast<ActionRecord*>(_ids)->node;
}

void OutputCorePort::Connect(const InputCorePort& target) {
  // The entry has only identifiers, with no bound call and no entity, so invoking it does nothing.
  // Repeated calls with one target add repeated entries.
  Connections.push_back(InputCorePort::Target(target.ParentIdentifier(), target.PortIdentifier()));
}

// --- listeners ------------------------------------------------------------------------

PortListeners& PortListeners::operator=(PortListeners&& other) noexcept {
  if (this != &other) {
    FreeList();
    _word = std::exchange(other._word, 0);
  }
  return *this;
}

PortListeners::~PortListeners() {
  FreeList();
}

// A lone port isn't owned, and List() returns null for it, so only a list is destroyed and the
// port is merely forgotten.
void PortListeners::FreeList() {
  if (Engine::CallbackList* list = List()) {
    std::destroy_at(list);
    Engine::SmallBlocks::Free(list, sizeof(Engine::CallbackList), alignof(Engine::CallbackList));
  }
  _word = 0;
}

// The word must not hold a lone port here: List() would return null and the new list's address
// would overwrite the connection. Add empties the word first for that reason.
Engine::CallbackList& PortListeners::MakeList() {
  if (Engine::CallbackList* list = List()) return *list;
  auto* list = new (Engine::SmallBlocks::Allocate(sizeof(Engine::CallbackList), alignof(Engine::CallbackList)))
      Engine::CallbackList();
  _word = reinterpret_cast<std::uintptr_t>(list);
  return *list;
}

void PortListeners::Add(Callback callback) {
  const bool wired = !callback.Owns() && callback.IsBindingOf<&InputCorePort::Invoke, const InputCorePort>();
  Engine::CallbackList* list = List();
  // An emptied list counts as no listeners, so the next wired connection returns the port to the
  // direct form. A list that shrinks to one listener stays a list.
  if (wired && (_word == 0 || (list && list->Empty()))) {
    // The list may be firing now; it keeps what it fires, so it can go.
    FreeList();
    // Pointer alignment leaves the lowest address bit free for the tag: a port at 0x1000 is stored
    // as 0x1001.
    _word = reinterpret_cast<std::uintptr_t>(callback.Target()) | PortBit;
    return;
  }
  // Adding B after a lone A moves A into a new list first, then appends B, so the firing order
  // stays A, B.
  if (InputCorePort* lone = LonePort()) {
    _word = 0;
    MakeList().Add(ToListener(*lone));
  }
  MakeList().Add(std::move(callback));
}

bool PortListeners::Remove(const Callback& callback) {
  if (InputCorePort* lone = LonePort()) {
    if (!(ToListener(*lone) == callback)) return false;
    _word = 0;
    return true;
  }
  Engine::CallbackList* list = List();
  return list && list->Remove(callback);
}

void PortListeners::RemoveAll(const InputCorePort& target) {
  // With a different lone port, this test fails and List() is null as well, so nothing is removed.
  if (LonePort() == &target) {
    _word = 0;
    return;
  }
  if (Engine::CallbackList* list = List()) {
    const Callback listener = ToListener(target);
    // Each Remove takes out one registration, so a target connected twice needs two passes before
    // the third returns false.
    while (list->Remove(listener)) {
    }
  }
}

void PortListeners::Clear() {
  if (LonePort()) {
    _word = 0;
  } else if (Engine::CallbackList* list = List()) {
    // The list object stays in the word, empty, until a later Add either fills it or replaces it
    // with a lone port.
    list->Clear();
  }
}

std::size_t PortListeners::Count() const {
  if (LonePort()) return 1;
  const Engine::CallbackList* list = List();
  return list ? list->Count() : 0;
}

// --- registration ---------------------------------------------------------------------

void CorePort::Reflect(Engine::Reflection::TypeBuilder<CorePort>& t) {
  t.Hidden().Abstract();
  // The identifiers live in the record rather than in the port, so they are reached through an
  // accessor instead of a member pointer. The unary plus turns the lambda into a plain function
  // pointer.
  t.Field(
       "_parentID", +[](CorePort& port) -> Identifier& { return port._ids->parentID; })
      .Private()
      .Stored()
      .ReadOnly();
  t.Field(
       "_portID", +[](CorePort& port) -> Identifier& { return port._ids->portID; })
      .Private()
      .Stored()
      .ReadOnly();
  t.Internal(&CorePort::_ids);
}

void InputCorePort::Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t) {
  t.Base<CorePort>().Hidden();
  t.Internal(&InputCorePort::InvokeAction);
}

void OutputCorePort::Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t) {
  t.Base<CorePort>().Hidden();
  t.Field(
      "Connections", +[](OutputCorePort& port) -> std::vector<InputCorePort>& { return port.Connections; });
  // The listeners, and the reference to the connections in the record.
  t.InternalFrom(&OutputCorePort::InvocationList);
}

}  // namespace Vorn::Core::Base
