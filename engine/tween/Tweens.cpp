/*
 * Runs an application's tweens, each an Entry that a Tween handle reaches by id. Advance walks the
 * list once per frame: Step handles the delay, the start and loop ends, ApplyAt eases and writes
 * the value, and Finish writes the last value and runs the callback. Getters, setters and
 * callbacks run between EnterUserCode and LeaveUserCode, which may nest. While such a bracket is
 * open, ended entries are only marked and new ones wait in _pending; the outermost LeaveUserCode
 * removes the first and lists the second.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {
namespace {

Vec4 ToVec4(const Vec3& v) {
  return {v.x, v.y, v.z, 0};
}
Vec4 ToVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}

// A duration or delay from a caller: negative or not a number counts as none.
float NonNegative(float seconds) {
  return seconds > 0 ? seconds : 0.0f;
}

}  // namespace

// --- handle ----------------------------------------------------------------------------

template <class F>
Tween& Tween::With(F&& f) {
  // The weak pointer expires with the system, and the entry is looked up by id on each call
  // because sweeping and growing the lists move entries about.
  if (auto owner = _owner.lock()) {
    if (auto* e = (*owner)->Find(_id); e && !e->ended) f(*e);
  }
  return *this;
}

bool Tween::IsActive() const {
  auto owner = _owner.lock();
  if (!owner) return false;
  auto* e = (*owner)->Find(_id);
  // Testing the target as well turns the answer false as soon as the object is destroyed, while
  // ActiveCount counts the entry until it is marked ended.
  return e && !e->ended && e->target;
}

bool Tween::IsPaused() const {
  auto owner = _owner.lock();
  if (!owner) return false;
  auto* e = (*owner)->Find(_id);
  return e && !e->ended && e->paused;
}

Tween& Tween::SetEase(Ease ease) {
  return With([&](Tweens::Entry& e) { e.ease = ease; });
}

Tween& Tween::SetDelay(float seconds) {
  return With([&](Tweens::Entry& e) {
    // Once Start has read the start value a new delay is ignored, so a running tween cannot fall
    // back into waiting.
    if (!e.started) e.delay = NonNegative(seconds);
  });
}

Tween& Tween::SetLoops(int count, LoopType type) {
  return With([&](Tweens::Entry& e) {
    // 0 and other negatives than -1 make no sense as counts; they mean one run.
    e.loops = count == -1 ? -1 : std::max(count, 1);
    e.loopType = type;
  });
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  return With([&](Tweens::Entry& e) { e.unscaled = unscaled; });
}

Tween& Tween::From(const Vec3& value) {
  return With([&](Tweens::Entry& e) {
    e.from = ToVec4(value);
    // Makes Start skip its read of the target, which would otherwise overwrite this value.
    e.hasFrom = true;
  });
}

Tween& Tween::From(const Color& value) {
  return With([&](Tweens::Entry& e) {
    e.from = ToVec4(value);
    e.hasFrom = true;
  });
}

Tween& Tween::From(float value) {
  return With([&](Tweens::Entry& e) {
    e.from = Vec4(value, 0, 0, 0);
    e.hasFrom = true;
  });
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  return With([&](Tweens::Entry& e) { e.ColdPart().onComplete = std::move(callback); });
}

Tween& Tween::Pause() {
  return With([](Tweens::Entry& e) { e.paused = true; });
}

Tween& Tween::Play() {
  return With([](Tweens::Entry& e) { e.paused = false; });
}

void Tween::Kill() {
  With([](Tweens::Entry& e) { e.ended = true; });
  // The entry stays in the list for now, since Kill may be called from a callback while Advance is
  // walking it; the flag has the next outermost LeaveUserCode remove it.
  if (auto owner = _owner.lock()) (*owner)->_anyEnded = true;
}

void Tween::Complete() {
  if (auto owner = _owner.lock()) (*owner)->Finish(_id);
}

std::int64_t Tween::CompletedLoops() const {
  auto owner = _owner.lock();
  if (!owner) return 0;
  auto* e = (*owner)->Find(_id);
  // Find also returns entries marked ended, so a completion callback can still read the final
  // count; once the entry is swept out the answer is 0.
  return e ? e->completed : 0;
}

// --- system ----------------------------------------------------------------------------

Tweens::Tweens() : _self(std::make_shared<Tweens*>(this)) {}

// _self is the last member and so is destroyed first: handles used by anything the entries'
// destructors run already find no owner.
Tweens::~Tweens() = default;

Tweens& Tweens::Of(Application& app) {
  if (auto* tweens = app.GetSystem<Tweens>()) return *tweens;
  return app.AddSystem<Tweens>();
}

Tween Tweens::AddTransform(Kind kind, Transform& target, const Vec3& to, float duration) {
  Entry e;
  e.kind = kind;
  e.target.Reset(&target);
  e.to = ToVec4(to);
  e.duration = NonNegative(duration);
  return Add(std::move(e));
}

Tween Tweens::Move(Transform& target, const Vec3& to, float duration) {
  return AddTransform(Kind::Position, target, to, duration);
}

Tween Tweens::LocalMove(Transform& target, const Vec3& to, float duration) {
  return AddTransform(Kind::LocalPosition, target, to, duration);
}

Tween Tweens::Scale(Transform& target, const Vec3& to, float duration) {
  return AddTransform(Kind::Scale, target, to, duration);
}

Tween Tweens::ColorTo(Object& target, std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& to, float duration) {
  Entry e;
  e.kind = Kind::Custom;
  e.target.Reset(&target);
  e.to = ToVec4(to);
  e.duration = NonNegative(duration);
  // Wrapping the accessors to speak Vec4 lets Start and Apply treat colours and floats alike; a
  // missing accessor leaves its slot empty and is skipped there.
  if (get) e.ColdPart().get = [get = std::move(get)] { return ToVec4(get()); };
  if (set) e.ColdPart().set = [set = std::move(set)](const Vec4& v) { set(ToColor(v)); };
  return Add(std::move(e));
}

Tween Tweens::Value(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
  Entry e;
  e.kind = Kind::Custom;
  e.target.Reset(&target);
  e.to = Vec4(to, 0, 0, 0);
  e.duration = NonNegative(duration);
  if (get) e.ColdPart().get = [get = std::move(get)] { return Vec4(get(), 0, 0, 0); };
  if (set) e.ColdPart().set = [set = std::move(set)](const Vec4& v) { set(v.x); };
  return Add(std::move(e));
}

Tween Tweens::Add(Entry entry) {
  // Ids only rise, so appending keeps both lists sorted for the binary search in Find.
  entry.id = _nextID++;
  const std::uint64_t id = entry.id;
  if (!entry.target) {
    // A target that is already gone gives a tween that has already ended.
    return Tween(_self, id);
  }
  (_busy > 0 ? _pending : _entries).push_back(std::move(entry));
  return Tween(_self, id);
}

// The pointer holds only until its list changes: user code may add to _pending and move the entry,
// so look it up again after calling out.
Tweens::Entry* Tweens::Find(std::uint64_t id) {
  auto byID = [](const Entry& e, std::uint64_t value) { return e.id < value; };
  for (auto* list : {&_entries, &_pending}) {
    auto it = std::lower_bound(list->begin(), list->end(), id, byID);
    if (it != list->end() && it->id == id) return &*it;
  }
  return nullptr;
}

// Reads the start value when the delay is over, not when the tween is made, so a delayed tween
// sets off from wherever its target is by then. A custom tween with neither a getter nor a From
// value starts at zero.
void Tweens::Start(Entry& e) {
  e.started = true;
  if (e.hasFrom) return;
  switch (e.kind) {
    case Kind::Position: e.from = ToVec4(static_cast<Transform*>(e.target.Get())->Position()); break;
    case Kind::LocalPosition: e.from = ToVec4(static_cast<Transform*>(e.target.Get())->LocalPosition()); break;
    case Kind::Scale: e.from = ToVec4(static_cast<Transform*>(e.target.Get())->LocalScale()); break;
    case Kind::Custom:
      if (e.cold && e.cold->get) e.from = e.cold->get();
      break;
  }
}

void Tweens::Apply(Entry& e, float progress) {
  // Progress beyond 0..1 is not clamped, so overshooting curves work: from 2 to 6 at progress 1.1
  // gives 6.4.
  const Vec4 v = e.from + (e.to - e.from) * progress;
  switch (e.kind) {
    case Kind::Position: static_cast<Transform*>(e.target.Get())->SetPosition(Vec3(v)); break;
    case Kind::LocalPosition: static_cast<Transform*>(e.target.Get())->SetLocalPosition(Vec3(v)); break;
    case Kind::Scale: static_cast<Transform*>(e.target.Get())->SetLocalScale(Vec3(v)); break;
    case Kind::Custom:
      if (e.cold && e.cold->set) e.cold->set(v);
      break;
  }
}

bool Tweens::Step(Entry& e, float dt) {
  if (e.delay > 0) {
    // With 0.1 s of delay left and a frame of 0.25 s, delay becomes -0.15 and the tween runs for
    // 0.15 s in this same frame.
    e.delay -= dt;
    if (e.delay > 0) return false;
    // What the frame had left after the delay runs the tween.
    dt = -e.delay;
    e.delay = 0;
  }
  if (!e.started) Start(e);
  // The setter or getter may have destroyed the target.
  if (!e.target) return false;

  if (e.duration <= 0) {
    // A zero-length tween ends in its first frame; looping for ever, it sits at the end.
    if (e.loops >= 0) return true;
    Apply(e, 1.0f);
    return false;
  }
  e.elapsed += dt;
  // When the last loop is over nothing is written here: true makes Advance call Finish, which
  // writes the end value. Otherwise elapsed is back inside one loop before ApplyAt divides by the
  // duration.
  if (e.elapsed >= e.duration && EndLoops(e)) return true;
  ApplyAt(e);
  return false;
}

bool Tweens::EndLoops(Entry& e) {
  // Whole loops at once, so a long frame over a short tween costs no more than a short one.
  const double loopsDone = std::floor(static_cast<double>(e.elapsed) / e.duration);
  // With a duration of 0.5, an elapsed time of 1.3 holds 2 whole loops. A tween of 2 loops ends
  // here; one of 3 goes on with completed at 2 and elapsed at 0.3.
  if (e.loops >= 0 && static_cast<double>(e.completed) + loopsDone >= e.loops) return true;
  e.completed += static_cast<std::int64_t>(loopsDone);
  e.elapsed = static_cast<float>(e.elapsed - loopsDone * e.duration);
  // Rounding in the cast to float can leave elapsed just below zero or equal to the duration,
  // which would break the range ApplyAt relies on.
  if (!(e.elapsed >= 0 && e.elapsed < e.duration)) e.elapsed = 0;
  return false;
}

void Tweens::ApplyAt(Entry& e) {
  const float t = e.elapsed / e.duration;
  // After one finished yoyo loop the next runs back: at t 0.25 the curve is evaluated at 0.75.
  const bool backwards = e.loopType == LoopType::Yoyo && e.completed % 2 == 1;
  Apply(e, Evaluate(e.ease, backwards ? 1.0f - t : t));
}

void Tweens::Finish(std::uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->ended) return;
  EnterUserCode();
  // Marked before any call out, so a setter or callback that completes this same tween again
  // returns at the check above.
  e->ended = true;
  _anyEnded = true;
  // The getter and setter may start tweens. The listed entries stay put while user code
  // runs, but this one may be a pending one, whose list grows: it is looked up again
  // after each call out.
  if (e->target && !e->started) {
    // A tween completed during its delay has no start value yet, and a yoyo tween with an even
    // loop count needs one, because it ends there.
    Start(*e);
    e = Find(id);
  }
  if (e->target) {
    bool backwards = false;
    if (e->loops >= 0) {
      e->completed = e->loops;
      // Two yoyo loops go there and back and end at progress 0; three end at progress 1, as does a
      // tween that loops for ever.
      backwards = e->loopType == LoopType::Yoyo && e->loops % 2 == 0;
    }
    Apply(*e, backwards ? 0.0f : 1.0f);
    e = Find(id);
  }
  if (e->target && e->cold && e->cold->onComplete) {
    auto callback = std::move(e->cold->onComplete);
    RunCallback(callback);
  }
  LeaveUserCode();
}

// An exception is logged and goes no further, so Finish still reaches LeaveUserCode and the pass
// carries on with the next tween.
void Tweens::RunCallback(std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& ex) {
    Log::Error(std::string("Exception in a tween's completion callback: ") + ex.what());
  } catch (...) {
    Log::Error("Exception in a tween's completion callback: unknown exception");
  }
}

void Tweens::LeaveUserCode() {
  // Only the outermost call sweeps; a Finish inside Advance must not shift entries that the loop
  // still indexes.
  if (--_busy > 0) return;
  if (_anyEnded) {
    std::erase_if(_entries, [](const Entry& e) { return e.ended; });
    _anyEnded = false;
  }
  if (!_pending.empty()) {
    // Pending ids are all newer than every listed one, so the list stays ordered.
    for (auto& e : _pending) {
      if (!e.ended) _entries.push_back(std::move(e));
    }
    _pending.clear();
  }
}

// The ids are gathered first because a callback run by Finish may grow _pending during the walk.
// Tweens that such callbacks start on the same target are left running, and the count includes
// those a callback ended before their turn.
int Tweens::KillTweensOf(const Object& target, bool complete) {
  std::vector<std::uint64_t> ids;
  for (auto* list : {&_entries, &_pending}) {
    for (const Entry& e : *list) {
      if (!e.ended && e.target.Get() == &target) ids.push_back(e.id);
    }
  }
  EnterUserCode();
  for (std::uint64_t id : ids) {
    if (complete) {
      Finish(id);
    } else if (Entry* e = Find(id)) {
      e->ended = true;
      _anyEnded = true;
    }
  }
  LeaveUserCode();
  return static_cast<int>(ids.size());
}

// No user code runs here; the bracket is used for the sweep in LeaveUserCode. Called from a
// callback, it only marks the entries, and the running pass skips them.
void Tweens::KillAll() {
  EnterUserCode();
  for (auto* list : {&_entries, &_pending}) {
    for (Entry& e : *list) e.ended = true;
  }
  _anyEnded = true;
  LeaveUserCode();
}

std::size_t Tweens::ActiveCount() const {
  std::size_t n = 0;
  for (const auto* list : {&_entries, &_pending}) {
    n += static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [](const Entry& e) { return !e.ended; }));
  }
  return n;
}

void Tweens::Update(const Time& time) {
  Advance(time.DeltaTime(), time.UnscaledDeltaTime());
}

void Tweens::Advance(float scaledDeltaTime, float unscaledDeltaTime) {
  EnterUserCode();
  // Tweens started during this pass wait in _pending and begin with the next frame.
  const std::size_t n = _entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = _entries[i];
    // An entry ended earlier in this pass, by another tween's setter or callback, is still listed
    // and must not be stepped.
    if (e.ended || e.paused) continue;
    if (!e.target) {
      e.ended = true;  // the target is gone: stop without a word
      _anyEnded = true;
      continue;
    }
    const float dt = e.unscaled ? unscaledDeltaTime : scaledDeltaTime;
    // The common frame of a running tween in the middle of a loop, without the checks of
    // its first and last frames.
    if (e.started && e.delay <= 0 && e.duration > 0 && e.elapsed + dt < e.duration) {
      e.elapsed += dt;
      ApplyAt(e);
    } else if (Step(e, dt)) {
      Finish(e.id);
    }
  }
  LeaveUserCode();
}

}  // namespace Vorn::Engine
