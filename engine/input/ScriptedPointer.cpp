/*
 * Queues the steps of a scripted pointer and plays the front one frame by frame, handing the
 * result to the pointer system as input.
 */
#include "engine/input/ScriptedPointer.h"

#include <algorithm>

#include "engine/input/PointerSystem.h"

namespace Vorn::Engine {

ScriptedPointer& ScriptedPointer::PressAt(const Vec2& position) {
  _steps.push_back({Kind::Press, position});
  return *this;
}

ScriptedPointer& ScriptedPointer::MoveTo(const Vec2& position, int frames) {
  // At least one frame, so Advance never divides by zero.
  _steps.push_back({Kind::Move, position, std::max(frames, 1)});
  return *this;
}

ScriptedPointer& ScriptedPointer::Hold(int frames) {
  if (frames > 0) _steps.push_back({Kind::Hold, Vec2(0.0f), frames});
  return *this;
}

ScriptedPointer& ScriptedPointer::Release() {
  _steps.push_back({Kind::Release});
  return *this;
}

void ScriptedPointer::Advance(PointerSystem& pointers) {
  if (_steps.empty()) return;
  Step& step = _steps.front();
  switch (step.kind) {
    case Kind::Press:
      _position = step.target;
      _down = true;
      pointers.PointerDown(_pointerId, _position, PointerSource::Scripted);
      break;
    case Kind::Move: {
      // The start is taken when the move first plays, as the steps queued before it decide where
      // the pointer is by then.
      if (step.played == 0) step.from = _position;
      // Over 4 frames t is 0.25, 0.5, 0.75, then 1.
      const float t = static_cast<float>(step.played + 1) / static_cast<float>(step.frames);
      // The last frame lands exactly on the target.
      _position = step.played + 1 == step.frames ? step.target : step.from + (step.target - step.from) * t;
      if (_down) pointers.PointerMove(_pointerId, _position);
      break;
    }
    case Kind::Hold: break;
    case Kind::Release:
      _down = false;
      pointers.PointerUp(_pointerId, _position);
      break;
  }
  // Steps appended during the calls above leave this reference valid, as a deque's push_back moves
  // no elements.
  if (++step.played >= step.frames) _steps.pop_front();
}

}  // namespace Vorn::Engine
