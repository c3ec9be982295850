#pragma once
// The pooled world's two faces: a pool hands out items of type T and takes them back; an
// item knows its pool and returns itself to it.

#include <deque>

#include "engine/runtime/Object.h"

namespace Vorn::Core::Packages::ObjectsPool::Scripts::Interfaces {

template <class T>
class IPool {
 public:
  using Queue = std::deque<Engine::Ref<T>>;

  virtual ~IPool() = default;
  // The free item that has waited longest; the pool grows first when none is free.
  virtual T* GetFromPool() = 0;
  virtual void ReturnToPool(T* item) = 0;
  // The free items, the next to hand out first.
  virtual const Queue& PoolQueue() const = 0;
  virtual void InstantiatePool() = 0;
  virtual void ExpandPool(int size) = 0;
};

class IPoolItem {
 public:
  virtual ~IPoolItem() = default;
  // Gives the item back to the pool it remembers.
  virtual void ReturnToPool() = 0;
};

}  // namespace Vorn::Core::Packages::ObjectsPool::Scripts::Interfaces
