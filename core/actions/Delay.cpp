/*
 * A countdown held in two fields: CallDelay loads _time and sets _triggered, and each run of
 * Action either subtracts one frame's delta or, with nothing left, disarms and fires. Time is used
 * up only by runs of Action, so the countdown stands still while nothing executes it.
 */
#include "core/actions/Delay.h"

#include "core/actions/Support.h"
#include "engine/runtime/Application.h"

namespace Vorn::Core::Actions {

void Delay::CallDelay() {
  if (_triggered) return;
  _triggered = true;
  _time = DelayTime;
  if (RandomRange > 0) _time += Detail::AppOf(*_core, "Delay").GetRandom().Range(0.0f, RandomRange);
}

void Delay::ResetDelay() {
  _time = 0;
  _triggered = false;
}

bool Delay::Action() {
  if (!_triggered) return true;
  // The tick that crosses zero only subtracts; the next one fires. From 0.05 with deltas of 0.02,
  // three ticks leave about -0.01 and the fourth fires.
  if (_time > 0) {
    const Engine::Time& time = Detail::AppOf(*_core, "Delay").GetTime();
    _time -= UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    return true;
  }
  // Cleared before the port fires, so that a graph wired back to Call can arm the next countdown
  // instead of meeting the early return in CallDelay.
  _triggered = false;
  OnTimeElapsed.Invoke();
  return true;
}

void Delay::Reflect(Base::NodeBuilder<Delay>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Input<&Delay::Call, &Delay::CallDelay>("Call");
  t.Input<&Delay::Reset, &Delay::ResetDelay>("Reset");
  t.Output<&Delay::OnTimeElapsed>("OnTimeElapsed");
  t.Parameter("DelayTime", &Delay::DelayTime).AtLeast(0);
  t.Parameter("RandomRange", &Delay::RandomRange).AtLeast(0);
  t.Parameter("UseUnscaledTime", &Delay::UseUnscaledTime);
  t.Field("_triggered", &Delay::_triggered).Private();
  t.Field("_time", &Delay::_time).Private();
  t.Field("_core", &Delay::_core).Private();
}

}  // namespace Vorn::Core::Actions
