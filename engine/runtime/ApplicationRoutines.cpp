/*
 * Runs coroutine routines and timed calls for components. Two owning lists, _routines and
 * _delayedCalls, hold the entries, while _scheduled maps a component to raw pointers into both, so
 * stopping or cancelling for one component needs no search of the lists. Stopping a routine just
 * clears its shared running flag; RunRoutines later drops the entry and destroys its coroutine
 * frame. An entry has to leave _scheduled before it is freed, and a component's record there goes
 * once both of its lists are empty.
 */
#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/runtime/ApplicationCallbacks.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using Detail::ReportException;

namespace {

// Frame times arrive as floats and add up in double clocks, so after a wait of `seconds`
// the clock may stand a rounding error short of the exact end, an error that grows with
// the number of frames. A wait ends within that error, not a whole frame late.
double WaitEnd(double now, double seconds) {
  // The allowance grows with the length of the wait: 2 seconds begun at 10 end at 11.999997, 3e-6
  // early.
  return now + seconds - 1e-6 * (1.0 + std::abs(seconds));
}

}  // namespace

// --- routines ------------------------------------------------------------------------

RoutineHandle Application::StartRoutine(Component& owner, Routine routine) {
  if (!owner._live) {
    Log::Error("Cannot start a routine on " + owner.Describe() + ": it is not active and enabled");
    return {};
  }
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner.Reset(&owner);
  entry->key = &owner;
  entry->handle = handle;
  entry->running = std::make_shared<bool>(true);
  RoutineHandle result(entry->running);
  RoutineEntry* raw = entry.get();
  // The index can keep a raw pointer because the entry lives on the heap: _routines may grow while
  // the routine below starts others, and the entry does not move.
  _scheduled[&owner].routines.push_back(raw);
  _routines.push_back(std::move(entry));
  ++_callbackDepth;
  // The first stretch runs inside this call. A routine that ends here leaves its entry with the
  // flag cleared, for RunRoutines to collect.
  Advance(*raw);
  --_callbackDepth;
  return result;
}

// Sets flags and destroys nothing, since the routine being stopped may be the one executing this
// call.
void Application::StopRoutines(const Component& owner) {
  if (_scheduled.empty()) return;
  auto it = _scheduled.find(&owner);
  if (it == _scheduled.end()) return;
  for (RoutineEntry* entry : it->second.routines) {
    *entry->running = false;
    entry->indexed = false;
  }
  it->second.routines.clear();
  if (it->second.delayedCalls.empty()) _scheduled.erase(it);
}

// Looks up by the stored key because the owner reference may already be empty. The indexed flag
// makes a second call, or one after StopRoutines, do nothing.
void Application::Unindex(RoutineEntry& entry) {
  if (!entry.indexed) return;
  entry.indexed = false;
  auto it = _scheduled.find(entry.key);
  if (it == _scheduled.end()) return;
  std::erase(it->second.routines, &entry);
  if (it->second.routines.empty() && it->second.delayedCalls.empty()) _scheduled.erase(it);
}

// Resumes the innermost awaited routine of `entry` if its wait is over, and goes on
// through finished children. Returns false once the whole routine has ended.
bool Application::Advance(RoutineEntry& entry) {
  if (!*entry.running || !entry.owner || !entry.owner->_live) {
    *entry.running = false;
    return false;
  }
  Routine::Handle current = entry.handle;
  // Only the deepest child has a wait of its own; the routines above it are waiting for that child
  // to finish.
  while (current.promise().wait == Routine::WaitKind::Child && current.promise().child) {
    current = current.promise().child;
  }
  auto& p = current.promise();
  bool ready = false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Child: ready = true; break;
    // For this wait, until holds the frame count at suspension, so a wait begun in frame 41 is
    // over in frame 42.
    case Routine::WaitKind::NextFrame: ready = _time._frameCount > static_cast<std::uint64_t>(p.until); break;
    case Routine::WaitKind::GameTime: ready = _time.GameTime() >= p.until; break;
    case Routine::WaitKind::UnscaledTime: ready = _time.UnscaledTime() >= p.until; break;
    case Routine::WaitKind::Condition: try { ready = !p.condition || p.condition();
      } catch (const std::exception& e) {
        ReportException(*entry.owner, "routine condition", e.what(),
                        dynamic_cast<const ConfigurationError*>(&e) != nullptr);
        *entry.running = false;
        return false;
      }
      break;
  }
  if (!ready) return true;

  // One call may resume several times: a finished child hands over to its parent and a new child
  // starts, all without losing a frame. The loop leaves at a real wait, an error, a stop or the
  // end.
  while (true) {
    current.resume();
    auto& promise = current.promise();
    // An exception in a child ends the whole routine; it is reported here and not passed on to the
    // parent.
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        if (entry.owner) {
          ReportException(*entry.owner, "routine", e.what(), dynamic_cast<const ConfigurationError*>(&e) != nullptr);
        }
      } catch (...) {
        if (entry.owner) ReportException(*entry.owner, "routine", "unknown exception", false);
      }
      *entry.running = false;
      return false;
    }
    if (current.done()) {
      if (current == entry.handle) {
        *entry.running = false;
        return false;
      }
      // The parent drops its link before the child's frame is destroyed, and its wait returns to
      // None, so the loop can resume it straight away.
      Routine::Handle parent = promise.parent;
      parent.promise().child = {};
      current.destroy();
      parent.promise().wait = Routine::WaitKind::None;
      current = parent;
      // The code just resumed may have stopped this routine or disabled or destroyed its owner, so
      // this is checked before any more of it runs.
      if (!*entry.running || !entry.owner || !entry.owner->_live) return false;
      continue;
    }
    // Turns the requested wait into the value tested above. Even a wait of zero seconds holds
    // until the next Advance, because nothing is tested again here.
    switch (promise.wait) {
      case Routine::WaitKind::NextFrame: promise.until = static_cast<double>(_time._frameCount); break;
      case Routine::WaitKind::GameTime: promise.until = WaitEnd(_time.GameTime(), promise.waitSeconds); break;
      case Routine::WaitKind::UnscaledTime: promise.until = WaitEnd(_time.UnscaledTime(), promise.waitSeconds); break;
      default: break;
    }
    if (promise.wait == Routine::WaitKind::Child && promise.child) {
      current = promise.child;
      if (!*entry.running || !entry.owner || !entry.owner->_live) return false;
      continue;
    }
    return *entry.running;
  }
}

void Application::RunRoutines() {
  // The count is taken up front: routines started during this pass have already run to their first
  // wait in StartRoutine and are not advanced twice.
  const std::size_t n = _routines.size();
  for (std::size_t i = 0; i < n && i < _routines.size(); ++i) {
    RoutineEntry& entry = *_routines[i];
    if (!*entry.running) continue;
    ++_callbackDepth;
    Advance(entry);
    --_callbackDepth;
  }
  // Frames are destroyed only here, never while one of them is executing.
  auto finished = std::stable_partition(_routines.begin(), _routines.end(), [](const auto& e) { return *e->running; });
  for (auto it = finished; it != _routines.end(); ++it) {
    Unindex(**it);
    if ((*it)->handle) (*it)->handle.destroy();
  }
  _routines.erase(finished, _routines.end());
}

// --- delayed calls -------------------------------------------------------------------

void Application::AddDelayedCall(Component& owner, double seconds, std::function<void()> call) {
  auto entry = std::make_unique<DelayedCall>();
  entry->owner.Reset(&owner);
  entry->key = &owner;
  // A negative delay counts as zero, which puts the due time just before now, so the call is ready
  // for the next RunDelayedCalls.
  entry->due = WaitEnd(_time.GameTime(), std::max(0.0, seconds));
  entry->call = std::move(call);
  _scheduled[&owner].delayedCalls.push_back(entry.get());
  _delayedCalls.push_back(std::move(entry));
}

// Cancelled calls leave the index at once and drop what they captured; the next pass over
// the delayed calls removes their entries.
void Application::CancelDelayedCalls(const Component& owner) {
  if (_scheduled.empty()) return;
  auto it = _scheduled.find(&owner);
  if (it == _scheduled.end()) return;
  for (DelayedCall* call : it->second.delayedCalls) {
    call->indexed = false;
    call->call = nullptr;
  }
  it->second.delayedCalls.clear();
  if (it->second.routines.empty()) _scheduled.erase(it);
}

void Application::Unindex(DelayedCall& call) {
  if (!call.indexed) return;
  call.indexed = false;
  auto it = _scheduled.find(call.key);
  if (it == _scheduled.end()) return;
  std::erase(it->second.delayedCalls, &call);
  if (it->second.routines.empty() && it->second.delayedCalls.empty()) _scheduled.erase(it);
}

// Due calls are moved out of _delayedCalls before the first one runs, because a call may add
// others to that list; those wait for a later pass.
void Application::RunDelayedCalls() {
  if (_delayedCalls.empty()) return;
  const double now = _time.GameTime();
  std::vector<std::unique_ptr<DelayedCall>> due;
  std::erase_if(_delayedCalls, [&](std::unique_ptr<DelayedCall>& d) {
    if (!d->indexed) return true;
    if (!d->owner) {
      Unindex(*d);
      return true;
    }
    if (d->due > now) return false;
    Unindex(*d);
    due.push_back(std::move(d));
    return true;
  });
  // After a long frame, calls of 2 and 1 seconds added together may both be due; the shorter runs
  // first, and equal times keep the order they were added in.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
  for (auto& d : due) {
    // The owner is looked up again since an earlier call may have destroyed it. It need not be
    // enabled.
    if (Component* owner = d->owner.Get()) RunCallback(*owner, "delayed call", d->call);
  }
}

}  // namespace Vorn::Engine
