#pragma once
// Tweens: values that glide from where they are to a target over a time, along an easing
// curve, with delays, loops (restart or yoyo), kill and complete. The Tweens system of an
// application advances every tween once per frame, after the components' per-frame
// callbacks, in scaled or unscaled time. A tween whose target object is destroyed stops
// silently: no value is written and no completion callback runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Ease.h"

namespace Vorn::Engine {

class Transform;
class Tweens;

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // every second loop runs back from the end value to the start value
};

// A handle to one tween. Empty handles, and handles of tweens that ended (completed,
// killed, or stopped with their target) are inert: their setters do nothing and
// IsActive() is false. Setters return the handle, so a tween is set up in one expression:
//   tweens.Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
class Tween {
 public:
  Tween() = default;

  // Running, waiting for its delay, or paused; not ended.
  bool IsActive() const;
  bool IsPaused() const;

  Tween& SetEase(Ease ease);
  // Seconds (in the tween's own time) before it starts; its start value is read then.
  Tween& SetDelay(float seconds);
  // How many times the tween runs: 1 by default, -1 for ever. A yoyo tween counts each
  // way as one loop, so 2 goes there and back.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Unscaled frame time instead of the scaled one: runs on while the time scale is 0.
  Tween& SetUnscaledTime(bool unscaled = true);
  // Starts from this value rather than the one the target has when the tween starts.
  Tween& From(const Vec3& value);
  Tween& From(const Color& value);
  Tween& From(float value);
  // Called once when the tween reaches its end (or Complete() jumps there).
  Tween& OnComplete(std::function<void()> callback);

  Tween& Pause();
  Tween& Play();
  // Stops where it is; the completion callback does not run.
  void Kill();
  // Jumps to the end value (the end of the last loop; for a tween that loops for ever, the
  // end value) and runs the completion callback.
  void Complete();

  // Loops finished so far.
  std::int64_t CompletedLoops() const;

 private:
  friend class Tweens;
  Tween(std::weak_ptr<Tweens*> owner, std::uint64_t id) : _owner(std::move(owner)), _id(id) {}
  template <class F>
  Tween& With(F&& f);

  std::weak_ptr<Tweens*> _owner;
  std::uint64_t _id = 0;
};

class Tweens final : public System {
 public:
  Tweens();
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The application's tween system, added on first use.
  static Tweens& Of(Application& app);

  // World position, local position and local scale of a transform.
  Tween Move(Transform& target, const Vec3& to, float duration);
  Tween LocalMove(Transform& target, const Vec3& to, float duration);
  Tween Scale(Transform& target, const Vec3& to, float duration);
  // A colour reached through accessors; `target` is the object that owns it, whose
  // destruction stops the tween.
  Tween ColorTo(Object& target, std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                float duration);
  // The colour of anything with a `Color()` / `SetColor(c)` property pair.
  template <class T>
  Tween ColorTo(T& target, const Color& to, float duration) {
    return ColorTo(
        target, [&target] { return target.Color(); }, [&target](const Color& c) { target.SetColor(c); }, to, duration);
  }
  // A colour field of an object (an image's or a label's `color`, a particle system's
  // `startColor`).
  template <class T>
  Tween ColorTo(T& target, Engine::Color T::*field, const Color& to, float duration) {
    return ColorTo(
        target, [&target, field] { return target.*field; }, [&target, field](const Color& c) { target.*field = c; }, to,
        duration);
  }
  // Any float, read at start through `get`.
  Tween Value(Object& target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  // A float field of an object (a volume's `weight`, a source's `volume`).
  template <class T>
  Tween Value(T& target, float T::*field, float to, float duration) {
    return Value(
        target, [&target, field] { return target.*field; }, [&target, field](float v) { target.*field = v; }, to,
        duration);
  }

  // Kills (or completes) every tween of `target`; returns how many there were.
  int KillTweensOf(const Object& target, bool complete = false);
  void KillAll();
  // Tweens not yet ended (including ones whose target died since the last frame).
  std::size_t ActiveCount() const;

  // Advances every tween by the frame's scaled or unscaled time.
  void Update(const Time& time) override;
  // The same with explicit frame times, for tools and benchmarks that run no frame loop.
  void Advance(float scaledDeltaTime, float unscaledDeltaTime);

 private:
  friend class Tween;

  enum class Kind : std::uint8_t { Position, LocalPosition, Scale, Custom };
  // What most frames never touch, kept apart so the entries of a pass stay small.
  struct Cold {
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    std::function<void()> onComplete;
  };
  struct Entry {
    std::uint64_t id = 0;
    Ref<Object> target;
    Vec4 from{0};
    Vec4 to{0};
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // within the current loop
    std::int64_t completed = 0;
    int loops = 1;
    Kind kind = Kind::Position;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool hasFrom = false;
    bool ended = false;
    std::unique_ptr<Cold> cold;  // accessors of a custom tween, the completion callback
    Cold& ColdPart() {
      if (!cold) cold = std::make_unique<Cold>();
      return *cold;
    }
  };

  Tween Add(Entry entry);
  // A move, local move or scale of `target` to `to`.
  Tween AddTransform(Kind kind, Transform& target, const Vec3& to, float duration);
  Entry* Find(std::uint64_t id);
  void Start(Entry& e);
  void Apply(Entry& e, float progress);
  // Moves the tween on by `dt`; true when it reached its end.
  bool Step(Entry& e, float dt);
  // Counts the loops `elapsed` ran past; true when that was the last one.
  bool EndLoops(Entry& e);
  // Writes the value for the time within the current loop.
  void ApplyAt(Entry& e);
  // Writes the end value, marks the tween ended and runs its callback.
  void Finish(std::uint64_t id);
  void RunCallback(std::function<void()>& callback);
  // While user code (a setter or a callback) may run, new tweens wait in _pending so the
  // entry list never moves under a running call.
  void EnterUserCode() { ++_busy; }
  void LeaveUserCode();

  std::vector<Entry> _entries;  // ordered by id
  std::vector<Entry> _pending;
  std::uint64_t _nextID = 1;
  int _busy = 0;
  bool _anyEnded = false;
  std::shared_ptr<Tweens*> _self;
};

}  // namespace Vorn::Engine
