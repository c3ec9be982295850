#pragma once
// The generic object pool: a component that makes a batch of items at creation, hands them
// out first in, first out, takes them back, and makes another batch whenever it runs dry.
// A concrete pool supplies only InstantiatePoolObject, checks its own settings and calls
// InstantiatePool from its Configure. The pool never activates or deactivates items: the
// caller of GetFromPool activates and places one, the item deactivates itself before it
// returns.
//
// _poolSize below 1 would leave a dry pool with nothing to make; such a pool makes nothing
// up front and one item at a time when it runs dry (and says so once, at InstantiatePool).

#include <string>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/pool/IPool.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {
class Scene;
class SceneObject;
}  // namespace Vorn::Engine

namespace Vorn::Core::Packages::ObjectsPool::Components {

// The non-template part of every pool.
class PoolSupport {
 public:
  // The usual making of an item: a copy of `original`, deactivated before it joins the
  // scene (so nothing of it runs until it is handed out), as the last child of `parent`
  // or as a root of `scene`.
  static Engine::SceneObject& InactiveCopy(const Engine::SceneObject& original, Engine::SceneObject& parent);
  static Engine::SceneObject& InactiveCopy(const Engine::SceneObject& original, Engine::Scene& scene);
  static void ReportMissingItem(const Engine::Component& pool);
  static void ReportDry(const Engine::Component& pool);
  static void ReportSmallPoolSize(const Engine::Component& pool, int poolSize);
  static void ReportEmptyReturn(const Engine::Component& pool);
};

template <class T>
class BasePool : public Base::CoreComponent, public Scripts::Interfaces::IPool<T> {
 public:
  using Queue = typename Scripts::Interfaces::IPool<T>::Queue;

  T* GetFromPool() override {
    for (bool grown = false;;) {
      while (!_poolQueue.empty()) {
        Engine::Ref<T> item = _poolQueue.front();
        _poolQueue.pop_front();
        // An item destroyed while it waited (with its scene, or by other code) is dropped.
        if (T* live = item.Get()) return live;
      }
      if (grown) {
        PoolSupport::ReportDry(*this);
        return nullptr;
      }
      ExpandPool(_poolSize > 0 ? _poolSize : 1);
      grown = true;
    }
  }

  // The pool does not check for an item that is already free: returned twice, it is in the
  // queue twice and can be handed out twice at once.
  void ReturnToPool(T* item) override {
    if (!Engine::IsAlive(item)) {
      PoolSupport::ReportEmptyReturn(*this);
      return;
    }
    _poolQueue.emplace_back(item);
  }

  const Queue& PoolQueue() const override { return _poolQueue; }

  void InstantiatePool() override {
    _poolItems = std::vector<Engine::Ref<T>>();
    if (_poolSize < 1) PoolSupport::ReportSmallPoolSize(*this, _poolSize);
    for (int i = 0; i < _poolSize; ++i) AddObjectToPool(InstantiatePoolObject());
  }

  void ExpandPool(int size) override {
    for (int i = 0; i < size; ++i) AddObjectToPool(InstantiatePoolObject());
  }

  // Every item the pool has made, in making order (destroyed ones read empty).
  const std::vector<Engine::Ref<T>>& PoolItems() const { return _poolItems; }
  int PoolSize() const { return _poolSize; }
  void SetPoolSize(int size) { _poolSize = size; }

 protected:
  // Makes one new item; null when it cannot (the concrete pool logs why).
  virtual T* InstantiatePoolObject() = 0;

  void AddObjectToPool(T* item) {
    if (!item) {
      PoolSupport::ReportMissingItem(*this);
      return;
    }
    _poolItems.emplace_back(item);
    _poolQueue.emplace_back(item);
  }

  // The pool's fields, for the Reflect of a concrete pool `D`: _poolSize is its stored
  // setting, the item list and the queue are run-time state.
  template <class D>
  static void ReflectPool(Base::NodeBuilder<D>& t) {
    static_assert(std::is_base_of_v<BasePool, D>);
    t.Field("_poolSize", &BasePool::_poolSize).Private().Stored();
    t.Internal(static_cast<std::vector<Engine::Ref<T>> D::*>(&BasePool::_poolItems));
    t.Internal(static_cast<Queue D::*>(&BasePool::_poolQueue));
  }

 private:
  int _poolSize = 0;
  std::vector<Engine::Ref<T>> _poolItems;
  Queue _poolQueue;
};

}  // namespace Vorn::Core::Packages::ObjectsPool::Components
