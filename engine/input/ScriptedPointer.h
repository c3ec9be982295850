#pragma once
// A pointer driven by a script instead of a hand, for tests and autoplay: press at a
// point, move to another over some frames, hold, release. The pointer system plays one
// frame of the script at the end of every frame, so a script of n frames takes n frames.
//   PointerSystem::Of(app).Script(0).PressAt({540, 960}).MoveTo({700, 960}, 10).Release();

#include <deque>

#include "engine/runtime/Math.h"

namespace Vorn::Engine {

class PointerSystem;

class ScriptedPointer {
 public:
  explicit ScriptedPointer(int pointerId) : _pointerId(pointerId) {}

  // One frame: the pointer goes down at `position`.
  ScriptedPointer& PressAt(const Vec2& position);
  // `frames` frames (at least one): the pointer moves in equal steps, arriving on the last.
  ScriptedPointer& MoveTo(const Vec2& position, int frames = 1);
  // `frames` frames of nothing.
  ScriptedPointer& Hold(int frames);
  // One frame: the pointer comes up where it is.
  ScriptedPointer& Release();

  int PointerId() const { return _pointerId; }
  bool IsDone() const { return _steps.empty(); }
  bool IsDown() const { return _down; }
  Vec2 Position() const { return _position; }

  // Plays one frame of the script.
  void Advance(PointerSystem& pointers);

 private:
  enum class Kind { Press, Move, Hold, Release };
  struct Step {
    Kind kind;
    Vec2 target{0.0f};
    int frames = 1;
    int played = 0;
    Vec2 from{0.0f};
  };

  int _pointerId;
  std::deque<Step> _steps;
  Vec2 _position{0.0f};
  bool _down = false;
};

}  // namespace Vorn::Engine
