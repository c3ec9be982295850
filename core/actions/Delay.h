#pragma once
// A countdown a graph arms and polls: Call arms it, every invocation of Execute (usually
// from an UpdateHandler's OnUpdate) is one tick, and OnTimeElapsed fires on the first tick
// that finds the time used up. Reset disarms it without firing.

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"

namespace Vorn::Core::Actions {

class Delay final : public Base::CoreAction {
 public:
  Base::InputCorePort Call;
  Base::InputCorePort Reset;
  Base::OutputCorePort OnTimeElapsed;

  float DelayTime = 0;
  // Up to this many seconds (both ends included) are added to DelayTime when armed.
  float RandomRange = 0;
  bool UseUnscaledTime = false;

  // Arms the countdown unless it is already running.
  void CallDelay();
  // Disarms it; OnTimeElapsed does not fire.
  void ResetDelay();

  bool Triggered() const { return _triggered; }
  float RemainingTime() const { return _time; }

  static void Reflect(Base::NodeBuilder<Delay>& t);

 protected:
  bool Action() override;

 private:
  bool _triggered = false;
  float _time = 0;
  // The clocks and the shared random generator are the application's, reached through the
  // entity that owns this action; it is always there, so this injection cannot fail.
  Base::Injected<Base::CoreEntity> _core;
};

}  // namespace Vorn::Core::Actions
