#pragma once
// Memory for the actions of one entity: one block holds them side by side, each on a
// cache-line boundary, so a chain through an entity's actions reads neighbouring lines
// and nothing else lies between them. The arena's own bookkeeping and the reference counts
// of the actions' shared pointers are kept apart, in the small-block pools. The entity
// holds its arena, and every action placed in it holds it too; the memory goes with the
// last. An entity whose arena is full starts a larger one; the old one stays while its
// actions do.

#include <atomic>
#include <cstddef>
#include <memory>

namespace Vorn::Engine::Reflection {
class TypeInfo;
}

namespace Vorn::Core::Base {

class CoreAction;

class ActionArena {
 public:
  // Room for roughly `bytes` of actions.
  static ActionArena* Create(std::size_t bytes);
  // What an arena needs to hold one action of `type`, for sizing one up front.
  static std::size_t BytesFor(const Engine::Reflection::TypeInfo& type);

  ActionArena(const ActionArena&) = delete;
  ActionArena& operator=(const ActionArena&) = delete;

  void Retain() { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Release();

  // A new action of `type` with its defaults, placed here; null when the arena has no room
  // left for it or the type cannot be made. `actionBase` is the registered CoreAction.
  std::shared_ptr<CoreAction> Make(const Engine::Reflection::TypeInfo& type,
                                   const Engine::Reflection::TypeInfo& actionBase);

  std::size_t Capacity() const { return static_cast<std::size_t>(_end - _begin); }

 private:
  ActionArena(char* begin, char* end) : _begin(begin), _end(end), _next(begin) {}
  ~ActionArena();

  std::atomic<int> _refs{1};
  char* _begin;
  char* _end;
  // Where the next action goes.
  char* _next;
};

// Holds a reference to an arena for as long as it lives (the entity's current one).
class ArenaHandle {
 public:
  ArenaHandle() = default;
  explicit ArenaHandle(ActionArena* arena) : _arena(arena) {}
  ArenaHandle(const ArenaHandle&) = delete;
  ArenaHandle& operator=(const ArenaHandle&) = delete;
  ~ArenaHandle() { Reset(); }
  void Reset(ActionArena* arena = nullptr) {
    if (_arena) _arena->Release();
    _arena = arena;
  }
  ActionArena* Get() const { return _arena; }

 private:
  ActionArena* _arena = nullptr;
};

}  // namespace Vorn::Core::Base
