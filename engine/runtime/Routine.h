#pragma once
// Routines: work that spans frames, written as C++20 coroutines and owned by a component.
//   Routine Blink(Light& l) { while (true) { l.Toggle(); co_await WaitForSeconds{0.5}; } }
// A routine can await another routine; the caller resumes when the callee finishes.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Vorn::Engine {

struct NextFrame {};
struct WaitForSeconds {
  double seconds;
};
struct WaitForSecondsRealtime {
  double seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  enum class WaitKind { None, NextFrame, GameTime, UnscaledTime, Condition, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    double waitSeconds = 0;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    // A routine that ends while it awaits a child (stopped, its owner gone) owns the
    // child's frame, and through it the whole chain below.
    ~promise_type() {
      if (child) std::exchange(child, {}).destroy();
    }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always await_transform(WaitForSeconds w) {
      wait = WaitKind::GameTime;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      wait = WaitKind::UnscaledTime;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = WaitKind::Condition;
      condition = std::move(w.condition);
      return {};
    }
    std::suspend_always await_transform(Routine&& child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(_handle, {}); }
  bool Valid() const { return static_cast<bool>(_handle); }

 private:
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
  wait = WaitKind::Child;
  this->child = child.Release();
  if (this->child) this->child.promise().parent = Handle::from_promise(*this);
  return {};
}

// A handle to a running routine, for stopping it early. Reads as finished once the
// routine ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<bool> running) : _running(std::move(running)) {}
  bool Running() const { return _running && *_running; }
  void Stop() const {
    if (_running) *_running = false;
  }

 private:
  std::shared_ptr<bool> _running;
};

}  // namespace Vorn::Engine
