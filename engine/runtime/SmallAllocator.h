#pragma once
// Small blocks of memory from one shared set of pools: the many little records that every
// engine object and graph port keeps (liveness anchors, lookup entries, identifier
// records) and the graph's nodes come from large slabs rather than each from the general
// heap, so they cost no allocation each and no per-block header, and blocks of one size
// made one after another lie side by side. Meant for the main thread, where engine objects
// live; a lock keeps a stray use from elsewhere safe.

#include <cstddef>

namespace Vorn::Engine::SmallBlocks {

// `align` up to a cache line (blocks of a line or more start on one); `Free` takes the
// same size and alignment.
void* Allocate(std::size_t bytes, std::size_t align);
void Free(void* block, std::size_t bytes, std::size_t align);
// The size of the block an allocation gets, all of which the caller may use.
std::size_t BlockSize(std::size_t bytes, std::size_t align);

// What the pools hold: bytes in blocks given out and not yet freed (counted at their
// block size), and bytes of slabs taken from the general heap.
struct Usage {
  std::size_t inUse = 0;
  std::size_t slabs = 0;
};
Usage CurrentUsage();

// A standard allocator over the pools, for containers and std::allocate_shared.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* block, std::size_t n) { Free(block, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace Vorn::Engine::SmallBlocks
