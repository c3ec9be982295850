#include "core/base/ActionArena.h"

#include <algorithm>
#include <new>

#include "core/base/CoreAction.h"
#include "engine/SmallAllocator.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

namespace {

constexpr std::size_t Line = 64;
// Room kept for one action's control block: a shared pointer's count, weak count, virtual
// table, pointer and the allocator below take 32 bytes. Should a library's take more, an
// arena holds fewer actions than it was sized for and the entity starts another.
constexpr std::size_t ControlRoom = 32;

std::size_t RoundUp(std::size_t value, std::size_t to) {
  return (value + to - 1) / to * to;
}

char* AlignUp(char* p, std::size_t to) {
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  return reinterpret_cast<char*>(RoundUp(address, to));
}

constexpr std::size_t HeaderBytes = (sizeof(ActionArena) + Line - 1) / Line * Line;

// Ends the life of an action placed in an arena; its memory stays the arena's.
struct DestroyAction {
  void operator()(CoreAction* action) const { action->~CoreAction(); }
};

}  // namespace

// The allocator of the control blocks: from the back of the arena, each holding the arena.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ActionArena* arena;

  explicit ArenaAllocator(ActionArena* a) : arena(a) {}
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t n) {
    void* memory = arena->TakeBack(n * sizeof(T), alignof(T));
    if (!memory) throw std::bad_alloc();
    arena->Retain();
    return static_cast<T*>(memory);
  }
  void deallocate(T*, std::size_t) { arena->Release(); }

  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return arena == other.arena;
  }
};

ActionArena* ActionArena::Create(std::size_t bytes) {
  const std::size_t total = HeaderBytes + RoundUp(std::max<std::size_t>(bytes, Line), Line);
  void* memory = ::operator new (total, std::align_val_t{Line});
  char* base = static_cast<char*>(memory);
  return new (memory) ActionArena(base + HeaderBytes, base + total);
}

std::size_t ActionArena::BytesFor(const Engine::Reflection::TypeInfo& type) {
  return RoundUp(type.Size(), std::max(Line, type.Alignment())) + ControlRoom;
}

void ActionArena::Release() {
  if (_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  void* memory = reinterpret_cast<char*>(_begin) - HeaderBytes;
  this->~ActionArena();
  ::operator delete (memory, std::align_val_t{Line});
}

void* ActionArena::TakeBack(std::size_t bytes, std::size_t align) {
  const auto top = reinterpret_cast<std::uintptr_t>(_back);
  if (top < bytes) return nullptr;
  const std::uintptr_t start = (top - bytes) / align * align;
  if (start < reinterpret_cast<std::uintptr_t>(_front)) return nullptr;
  _back = reinterpret_cast<char*>(start);
  return _back;
}

std::shared_ptr<CoreAction> ActionArena::Make(const Engine::Reflection::TypeInfo& type,
                                              const Engine::Reflection::TypeInfo& actionBase) {
  if (type.Abstract() || !type.IsA(actionBase)) return nullptr;
  const std::size_t align = std::max(Line, type.Alignment());
  char* object = AlignUp(_front, align);
  char* objectEnd = object + RoundUp(type.Size(), Line);
  if (objectEnd > _back || static_cast<std::size_t>(_back - objectEnd) < ControlRoom) return nullptr;
  void* raw = type.ConstructAt(object);
  if (!raw) return nullptr;
  _front = objectEnd;
  auto* action = static_cast<CoreAction*>(type.CastTo(raw, actionBase));
  try {
    return std::shared_ptr<CoreAction>(action, DestroyAction{}, ArenaAllocator<CoreAction>(this));
  } catch (const std::bad_alloc&) {
    // The control block did not fit after all: the shared pointer has ended the action's
    // life, and the caller places it elsewhere.
    return nullptr;
  }
}

}  // namespace Vorn::Core::Base
