/*
 * Places actions one after another in a single block and counts who still needs that block. Create
 * makes the block and a separate header, Make moves _next forward for each action, and the control
 * block of each shared pointer holds one reference through ArenaAllocator. Space is not reused
 * when an action dies; the block goes back to the pools when the last reference is released.
 */
#include "core/base/ActionArena.h"

#include <algorithm>
#include <new>

#include "core/base/CoreAction.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/SmallAllocator.h"

namespace Vorn::Core::Base {

namespace {

constexpr std::size_t Line = 64;

// Rounds up to a multiple of `to`: 72 with 64 gives 135 / 64 * 64 = 128.
std::size_t RoundUp(std::size_t value, std::size_t to) {
  return (value + to - 1) / to * to;
}

char* AlignUp(char* p, std::size_t to) {
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  return reinterpret_cast<char*>(RoundUp(address, to));
}

// Ends the life of an action placed in an arena; its memory stays the arena's.
struct DestroyAction {
  void operator()(CoreAction* action) const { action->~CoreAction(); }
};

// The allocator of the actions' control blocks: from the small-block pools, each holding
// the arena its action lives in.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ActionArena* arena;

  explicit ArenaAllocator(ActionArena* a) : arena(a) {}
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t n) {
    void* memory = Engine::SmallBlocks::Allocate(n * sizeof(T), alignof(T));
    // Retained only after the allocation has succeeded, so a throw leaves the count as it was.
    arena->Retain();
    return static_cast<T*>(memory);
  }
  void deallocate(T* block, std::size_t n) {
    Engine::SmallBlocks::Free(block, n * sizeof(T), alignof(T));
    // Comes last because it may free the arena. A weak pointer keeps its control block, and so the
    // arena, after the action is gone.
    arena->Release();
  }

  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return arena == other.arena;
  }
};

}  // namespace

// The caller gets the first reference and must release it. Asking for 100 bytes requests at least
// 128.
ActionArena* ActionArena::Create(std::size_t bytes) {
  // The whole block the pools hand out is the arena's to use.
  const std::size_t size = Engine::SmallBlocks::BlockSize(RoundUp(std::max(bytes, Line), Line), Line);
  auto* begin = static_cast<char*>(Engine::SmallBlocks::Allocate(size, Line));
  void* header = Engine::SmallBlocks::Allocate(sizeof(ActionArena), alignof(ActionArena));
  return new (header) ActionArena(begin, begin + size);
}

std::size_t ActionArena::BytesFor(const Engine::Reflection::TypeInfo& type) {
  return RoundUp(type.Size(), std::max(Line, type.Alignment()));
}

ActionArena::~ActionArena() {
  Engine::SmallBlocks::Free(_begin, Capacity(), Line);
}

void ActionArena::Release() {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last holder;
  // acquire-release ordering makes the other holders' writes visible before the memory goes.
  if (_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  this->~ActionArena();
  Engine::SmallBlocks::Free(this, sizeof(ActionArena), alignof(ActionArena));
}

std::shared_ptr<CoreAction> ActionArena::Make(const Engine::Reflection::TypeInfo& type,
                                              const Engine::Reflection::TypeInfo& actionBase) {
  if (type.Abstract() || !type.IsA(actionBase)) return nullptr;
  char* object = AlignUp(_next, std::max(Line, type.Alignment()));
  char* objectEnd = object + BytesFor(type);
  if (objectEnd > _end) return nullptr;
  void* raw = type.ConstructAt(object);
  if (!raw) return nullptr;
  // Moved only once construction has succeeded, so a failed attempt leaves the space for the next
  // action.
  _next = objectEnd;
  auto* action = static_cast<CoreAction*>(type.CastTo(raw, actionBase));
  return std::shared_ptr<CoreAction>(action, DestroyAction{}, ArenaAllocator<CoreAction>(this));
}

}  // namespace Vorn::Core::Base
