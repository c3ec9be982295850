#pragma once
// A parameterless callback that can be compared (same target, same method) and a
// listener list that fires from a snapshot without allocating. Output ports, record
// change events and asset events all sit on these two types.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace Vorn::Engine {

template <class... Args>
class Delegate {
 public:
  using Thunk = void (*)(void*, Args...);

  Delegate() = default;
  Delegate(const Delegate& other) : _target(other._target), _thunk(other._thunk) { Retain(); }
  Delegate(Delegate&& other) noexcept : _target(other._target), _thunk(other._thunk) {
    other._target = nullptr;
    other._thunk = nullptr;
  }
  Delegate& operator=(const Delegate& other) {
    other.Retain();
    Release();
    _target = other._target;
    _thunk = other._thunk;
    return *this;
  }
  Delegate& operator=(Delegate&& other) noexcept {
    if (this != &other) {
      Release();
      _target = std::exchange(other._target, nullptr);
      _thunk = std::exchange(other._thunk, nullptr);
    }
    return *this;
  }
  ~Delegate() { Release(); }

  // Binds a member function; two delegates bound to the same method of the same object
  // compare equal, which is what removal relies on.
  template <auto Method, class T>
  static Delegate Bind(T* target) {
    static_assert(alignof(T) >= 2, "a bound object is aligned to at least two bytes");
    Delegate d;
    d._target = const_cast<void*>(static_cast<const void*>(target));
    d._thunk = &MethodThunk<Method, T>;
    return d;
  }
  // Whether this delegate was made by Bind<Method>(T*), with any target.
  template <auto Method, class T>
  bool IsBindingOf() const {
    return _thunk == &MethodThunk<Method, T>;
  }

  // Binds a member function and keeps `keep` alive for as long as the delegate exists.
  template <auto Method, class T>
  static Delegate BindShared(std::shared_ptr<T> target) {
    using Held = Holder<std::shared_ptr<T>>;
    Delegate d;
    d._target = Tag(new Held(std::move(target)));
    d._thunk = [](void* t, Args... args) {
      (static_cast<Held*>(Untag(t))->value.get()->*Method)(std::forward<Args>(args)...);
    };
    return d;
  }

  // A plain function called with `target` (aligned to at least two bytes); equal to
  // another with the same pair.
  static Delegate FromRaw(void* target, Thunk thunk) {
    assert((reinterpret_cast<std::uintptr_t>(target) & 1) == 0 && "a raw target is aligned to two bytes");
    Delegate d;
    d._target = target;
    d._thunk = thunk;
    return d;
  }

  // Wraps any callable. Copies of the returned delegate compare equal to each other and
  // to nothing else, so keep the copy to remove it again.
  template <class F>
  static Delegate From(F&& fn) {
    using Held = Holder<std::decay_t<F>>;
    Delegate d;
    d._target = Tag(new Held(std::forward<F>(fn)));
    d._thunk = [](void* t, Args... args) { static_cast<Held*>(Untag(t))->value(std::forward<Args>(args)...); };
    return d;
  }

  void operator()(Args... args) const { _thunk(_target, std::forward<Args>(args)...); }
  explicit operator bool() const { return _thunk != nullptr; }
  bool operator==(const Delegate& other) const { return _target == other._target && _thunk == other._thunk; }
  // The object the call goes to; for a delegate that owns what it calls, that holder.
  const void* Target() const { return Untag(_target); }
  // Whether the delegate keeps something alive (a callable it wraps, or a shared target).
  bool Owns() const { return (reinterpret_cast<std::uintptr_t>(_target) & 1) != 0; }

 private:
  // What an owning delegate calls, shared by its copies. The delegate marks its target
  // pointer with the lowest bit, which no bound object's address has, so a delegate is two
  // words and the call itself never asks which kind it is.
  struct HolderBase {
    std::atomic<std::size_t> refs{1};
    virtual ~HolderBase() = default;
  };
  template <class V>
  struct Holder final : HolderBase {
    template <class U>
    explicit Holder(U&& v) : value(std::forward<U>(v)) {}
    V value;
  };

  static void* Tag(HolderBase* holder) { return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(holder) | 1); }
  static void* Untag(void* target) {
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(target) & ~std::uintptr_t{1});
  }
  static const void* Untag(const void* target) { return Untag(const_cast<void*>(target)); }
  HolderBase* OwnedHolder() const { return static_cast<HolderBase*>(Untag(_target)); }
  void Retain() const {
    if (Owns()) OwnedHolder()->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() {
    if (Owns() && OwnedHolder()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete OwnedHolder();
    _target = nullptr;
    _thunk = nullptr;
  }

  template <auto Method, class T>
  static void MethodThunk(void* t, Args... args) {
    (static_cast<T*>(t)->*Method)(std::forward<Args>(args)...);
  }

  void* _target = nullptr;
  Thunk _thunk = nullptr;
};

using Callback = Delegate<>;

// Ordered listeners. Invoke runs the list as it stood when the call began: additions and
// removals made by a listener take effect from the next Invoke. The list is a
// reference-counted block; Invoke only pins it, and a change made while the block is
// pinned writes a fresh copy, so firing never allocates.
template <class... Args>
class DelegateList {
 public:
  using Listener = Delegate<Args...>;

  DelegateList() = default;
  DelegateList(const DelegateList&) = delete;
  DelegateList& operator=(const DelegateList&) = delete;
  DelegateList(DelegateList&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
  DelegateList& operator=(DelegateList&& other) noexcept {
    if (this != &other) {
      Release(_block);
      _block = std::exchange(other._block, nullptr);
    }
    return *this;
  }
  ~DelegateList() { Release(_block); }

  void Add(Listener listener) {
    Block* b = Writable(Count() + 1);
    new (&b->Items()[b->size]) Listener(std::move(listener));
    ++b->size;
  }

  // Removes the most recently added registration equal to `listener`.
  bool Remove(const Listener& listener) {
    if (!_block) return false;
    for (std::size_t i = _block->size; i-- > 0;) {
      if (_block->Items()[i] == listener) {
        Block* b = Writable(_block->size);
        for (std::size_t j = i; j + 1 < b->size; ++j) b->Items()[j] = std::move(b->Items()[j + 1]);
        b->Items()[b->size - 1].~Listener();
        --b->size;
        return true;
      }
    }
    return false;
  }

  void Clear() {
    Release(_block);
    _block = nullptr;
  }

  std::size_t Count() const { return _block ? _block->size : 0; }
  bool Empty() const { return Count() == 0; }
  // The listener at `index` (below Count()) as the list stands now.
  const Listener& At(std::size_t index) const { return _block->Items()[index]; }

  void Invoke(Args... args) const {
    Block* b = _block;
    if (!b) return;
    ++b->refs;
    Pin pin{b};
    // One listener is the common case of a wired port (one connection); keeping it apart
    // from the loop keeps this path short enough to inline into every firing site.
    if (b->size == 1) {
      b->Items()[0](args...);
    } else {
      InvokeEach(b, args...);
    }
  }

  // Called inside the handler of what a listener threw (so `throw;` rethrows it), with
  // the listener and its place in the list.
  using FailureHandler = void (*)(const void* context, const Listener& listener, std::size_t index);
  // As Invoke, except that when one of several listeners throws, `failed` is told, and
  // the later listeners still run unless it rethrows. A lone listener's exception leaves
  // the call as in Invoke: it has no siblings to spare.
  void InvokeIsolated(FailureHandler failed, const void* context, Args... args) const {
    Block* b = _block;
    if (!b) return;
    ++b->refs;
    Pin pin{b};
    if (b->size == 1) {
      b->Items()[0](args...);
    } else {
      InvokeEachIsolated(b, failed, context, args...);
    }
  }

 private:
  struct Block {
    std::size_t refs;
    std::size_t size;
    std::size_t capacity;
    Listener* Items() { return reinterpret_cast<Listener*>(reinterpret_cast<char*>(this) + HeaderBytes); }
  };
  static constexpr std::size_t HeaderBytes =
      (sizeof(Block) + alignof(Listener) - 1) / alignof(Listener) * alignof(Listener);
  struct Pin {
    Block* b;
    ~Pin() { Release(b); }
  };

  static Block* Allocate(std::size_t capacity) {
    const std::size_t bytes = HeaderBytes + capacity * sizeof(Listener);
    auto* b = static_cast<Block*>(::operator new(bytes));
    b->refs = 1;
    b->size = 0;
    b->capacity = capacity;
    return b;
  }
  static void Release(Block* b) {
    if (b && --b->refs == 0) Destroy(b);
  }
  [[gnu::noinline]] static void Destroy(Block* b) {
    for (std::size_t i = 0; i < b->size; ++i) b->Items()[i].~Listener();
    ::operator delete(b);
  }
  [[gnu::noinline]] static void InvokeEach(Block* b, Args... args) {
    const std::size_t n = b->size;
    for (std::size_t i = 0; i < n; ++i) b->Items()[i](args...);
  }
  // The handler costs nothing until something throws.
  [[gnu::noinline]] static void InvokeEachIsolated(Block* b, FailureHandler failed, const void* context, Args... args) {
    const std::size_t n = b->size;
    for (std::size_t i = 0; i < n; ++i) {
      try {
        b->Items()[i](args...);
      } catch (...) {
        failed(context, b->Items()[i], i);
      }
    }
  }

  // A block this list alone holds, with room for `needed` listeners.
  Block* Writable(std::size_t needed) {
    if (_block && _block->refs == 1 && _block->capacity >= needed) return _block;
    std::size_t capacity = _block ? _block->capacity : 0;
    if (capacity < needed) capacity = capacity < 4 ? 4 : capacity * 2;
    while (capacity < needed) capacity *= 2;
    Block* fresh = Allocate(capacity);
    if (_block) {
      const bool shared = _block->refs > 1;
      for (std::size_t i = 0; i < _block->size; ++i) {
        if (shared) {
          new (&fresh->Items()[i]) Listener(_block->Items()[i]);
        } else {
          new (&fresh->Items()[i]) Listener(std::move(_block->Items()[i]));
        }
      }
      fresh->size = _block->size;
      Release(_block);
    }
    _block = fresh;
    return fresh;
  }

  Block* _block = nullptr;
};

using CallbackList = DelegateList<>;

}  // namespace Vorn::Engine
