#include "engine/runtime/SmallAllocator.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace Vorn::Engine::SmallBlocks {

namespace {

// Blocks up to 128 bytes come in steps of 8, larger ones up to MaxBlock in steps of a
// cache line; what is larger goes to the general heap. Each size has a list of its free
// blocks and takes new ones from the end of the current slab. Slabs are never given back:
// the blocks of a size are reused by that size.
constexpr std::size_t SmallStep = 8;
constexpr std::size_t SmallMax = 128;
constexpr std::size_t LargeStep = 64;
constexpr std::size_t MaxBlock = 4096;
constexpr std::size_t SmallClasses = SmallMax / SmallStep;
constexpr std::size_t Classes = SmallClasses + (MaxBlock - SmallMax) / LargeStep;
constexpr std::size_t SlabBytes = 64u << 10;

std::size_t ClassOf(std::size_t bytes) {
  if (bytes <= SmallMax) return (bytes + SmallStep - 1) / SmallStep - 1;
  return SmallClasses + (bytes - SmallMax + LargeStep - 1) / LargeStep - 1;
}

std::size_t BlockBytes(std::size_t sizeClass) {
  if (sizeClass < SmallClasses) return (sizeClass + 1) * SmallStep;
  return SmallMax + (sizeClass - SmallClasses + 1) * LargeStep;
}

struct FreeBlock {
  FreeBlock* next;
};

class Pools {
 public:
  void* Allocate(std::size_t sizeClass) {
    const std::size_t bytes = BlockBytes(sizeClass);
    _usage.inUse += bytes;
    if (FreeBlock* block = _free[sizeClass]) {
      _free[sizeClass] = block->next;
      return block;
    }
    // A block is aligned to the largest power of two its size is a multiple of, up to a
    // cache line: blocks of a line or more start on one, so what is laid out in them by
    // lines stays on its lines, and a request rounded up to its alignment finds it.
    const std::size_t align = std::min(LargeStep, bytes & (~bytes + 1));
    char* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(_next) + align - 1) / align * align);
    if (!_next || start + bytes > _end) {
      _next = static_cast<char*>(::operator new (SlabBytes, std::align_val_t{LargeStep}));
      _end = _next + SlabBytes;
      _usage.slabs += SlabBytes;
      start = _next;
    }
    _next = start + bytes;
    return start;
  }
  void Free(void* block, std::size_t sizeClass) {
    _usage.inUse -= BlockBytes(sizeClass);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = _free[sizeClass];
    _free[sizeClass] = freed;
  }
  Usage Current() const { return _usage; }

 private:
  FreeBlock* _free[Classes] = {};
  char* _next = nullptr;
  char* _end = nullptr;
  Usage _usage;
};

class Lock {
 public:
  Lock() {
    while (Flag().test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Lock() { Flag().clear(std::memory_order_release); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  static std::atomic_flag& Flag() {
    static std::atomic_flag flag;
    return flag;
  }
};

Pools& ThePools() {
  // Never destroyed: objects with static storage may give their blocks back after every
  // other static is gone.
  static auto* pools = new Pools();
  return *pools;
}

}  // namespace

namespace {
// What a request takes from the pools: its size rounded up to its alignment.
std::size_t Rounded(std::size_t bytes, std::size_t align) {
  align = std::max(align, SmallStep);
  return (std::max<std::size_t>(bytes, 1) + align - 1) / align * align;
}
}  // namespace

void* Allocate(std::size_t bytes, std::size_t align) {
  bytes = Rounded(bytes, align);
  if (bytes > MaxBlock || align > LargeStep)
    return ::operator new (bytes, std::align_val_t{std::max(align, LargeStep)});
  Lock lock;
  return ThePools().Allocate(ClassOf(bytes));
}

void Free(void* block, std::size_t bytes, std::size_t align) {
  if (!block) return;
  bytes = Rounded(bytes, align);
  if (bytes > MaxBlock || align > LargeStep) {
    ::operator delete (block, std::align_val_t{std::max(align, LargeStep)});
    return;
  }
  Lock lock;
  ThePools().Free(block, ClassOf(bytes));
}

Usage CurrentUsage() {
  Lock lock;
  return ThePools().Current();
}

std::size_t BlockSize(std::size_t bytes, std::size_t align) {
  bytes = Rounded(bytes, align);
  return bytes > MaxBlock || align > LargeStep ? bytes : BlockBytes(ClassOf(bytes));
}

}  // namespace Vorn::Engine::SmallBlocks
