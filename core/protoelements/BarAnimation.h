#pragma once
// The animation of the refresh actions: the bar moves linearly from its previous value to
// its current one in `animationTime` seconds of unscaled time, drawn once at once and then
// once per frame; the last drawing is exactly the current value. `animationTime` is read
// at every step; a length of 0 or less (or not a number) draws the destination at once.
// The state lives in the action's fields, which the action outlives the routine by
// stopping it when it goes.

#include <algorithm>

#include "engine/runtime/Application.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace Vorn::Core::Packages::ProtoElements {

template <class Bar>
Engine::Routine AnimateBar(Engine::Ref<Bar> bar, float& current, float& destination, float& elapsed) {
  if (Bar* b = bar.Get()) {
    current = b->PreviousValue();
    destination = b->progressValue;
  }
  elapsed = 0.0f;
  while (Bar* b = bar.Get()) {
    const float length = b->animationTime;
    if (elapsed >= length) elapsed = length;
    const float fraction = length > 0.0f ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
    b->SetProgressPosition(current + (destination - current) * fraction);
    if (!(length > 0.0f) || elapsed >= length) co_return;
    const Engine::Application* app = b->App();
    if (!app) co_return;
    elapsed += app->GetTime().UnscaledDeltaTime();
    co_await Engine::NextFrame{};
  }
}

}  // namespace Vorn::Core::Packages::ProtoElements
