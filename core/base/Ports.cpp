#include "core/base/Ports.h"

#include <new>

#include <pthread.h>

#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "engine/SmallAllocator.h"

namespace Vorn::Core::Base {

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

// --- records --------------------------------------------------------------------------

namespace {

// Records come from the engine's small-block pools, so a graph's thousands of ports cost
// no allocation each.
struct RecordPool {
  static PortRecord* Make() {
    return new (Engine::SmallBlocks::Allocate(sizeof(PortRecord), alignof(PortRecord))) PortRecord();
  }
  static void Free(PortRecord* record) {
    if (!record) return;
    record->~PortRecord();
    Engine::SmallBlocks::Free(record, sizeof(PortRecord), alignof(PortRecord));
  }
};

const PortRecord& NoIds() {
  static const PortRecord none;
  return none;
}

}  // namespace

CorePort::CorePort() : _record(RecordPool::Make()) {
  _record->portID = Identifier::New();
}

CorePort::CorePort(const Interfaces::ICoreNode& node) : CorePort() {
  _record->parentID = node.NodeIdentifier();
}

CorePort::CorePort(const CorePort& other) : _record(RecordPool::Make()) {
  const PortRecord& ids = other.Ids();
  _record->parentID = ids.parentID;
  _record->portID = ids.portID;
}

CorePort& CorePort::operator=(const CorePort& other) {
  if (this != &other) {
    const PortRecord& ids = other.Ids();
    PortRecord& mine = Record();
    mine.parentID = ids.parentID;
    mine.portID = ids.portID;
  }
  return *this;
}

CorePort& CorePort::operator=(CorePort&& other) noexcept {
  if (this != &other) {
    RecordPool::Free(_record);
    _record = std::exchange(other._record, nullptr);
  }
  return *this;
}

CorePort::~CorePort() {
  RecordPool::Free(_record);
}

const PortRecord& CorePort::Ids() const {
  return _record ? *_record : NoIds();
}

PortRecord& CorePort::Record() {
  if (!_record) _record = RecordPool::Make();
  return *_record;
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
  Connections.push_back(InputCorePort::Target(target.ParentIdentifier(), target.PortIdentifier()));
}

void CorePort::Reflect(Engine::Reflection::TypeBuilder<CorePort>& t) {
  t.Name("Vorn.Core.Base.CorePort").Hidden().Abstract();
  t.Field(
       "_parentID", +[](CorePort& port) -> Identifier& { return port.Record().parentID; })
      .Private()
      .Stored()
      .ReadOnly();
  t.Field(
       "_portID", +[](CorePort& port) -> Identifier& { return port.Record().portID; })
      .Private()
      .Stored()
      .ReadOnly();
  t.Internal(&CorePort::_record);
}

void InputCorePort::Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t) {
  t.Name("Vorn.Core.Base.InputCorePort").Base<CorePort>().Hidden();
  t.Internal(&InputCorePort::InvokeAction);
}

void OutputCorePort::Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t) {
  t.Name("Vorn.Core.Base.OutputCorePort").Base<CorePort>().Hidden();
  t.Internal(&OutputCorePort::InvocationList);
  t.Field("Connections", &OutputCorePort::Connections);
}

}  // namespace Vorn::Core::Base
