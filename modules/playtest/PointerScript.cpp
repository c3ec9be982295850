/*
 * Turns a Play call into one press, drag, hold and release on the pointer system's scripted
 * pointer. OnPlay works out both points and queues the whole gesture at once; Update then polls
 * that script each frame until it is done and fires Released. The `_playing` flag joins the two:
 * OnPlay sets it, Update clears it, and while it is set further Play calls are turned away.
 */
#include "modules/playtest/PointerScript.h"

#include <string>

#include "engine/input/PointerSystem.h"
#include "engine/runtime/Log.h"

namespace Vorn::Playtest::Components {

void PointerScript::OnPlay() {
  auto* app = App();
  if (app == nullptr) return;
  if (_playing) {
    Engine::Log::Warning("PointerScript on '" + Owner().Name() + "' is already playing; Play is ignored");
    return;
  }
  // Without a canvas the points pass through as screen pixels. WasAssigned tells a canvas that was
  // never set from one that was set and has since gone, which must not fall back to pixels.
  Engine::Vec2 from = pressAt;
  Engine::Vec2 to = dragTo;
  if (canvas.WasAssigned()) {
    Engine::Ui::Canvas* target = canvas.Get();
    if (target == nullptr || !target->IsActiveAndEnabled()) {
      Engine::Log::Warning("PointerScript on '" + Owner().Name() +
                           "': its canvas is gone or disabled, so its points have no place on the screen; Play is "
                           "ignored");
      return;
    }
    from = target->Root().ToScreen(pressAt);
    to = target->Root().ToScreen(dragTo);
  }
  // With the defaults the drag takes 15 frames and the hold 180, so the release comes after about
  // 195 frames.
  Engine::PointerSystem::Of(*app).Script(pointerId).PressAt(from).MoveTo(to, dragFrames).Hold(holdFrames).Release();
  _playing = true;
}

void PointerScript::Update() {
  if (!_playing) return;
  auto* pointers = Engine::PointerSystem::Find(*App());
  if (pointers != nullptr && pointers->Script(pointerId).IsDone()) {
    // Cleared before Released fires, so a handler that calls Play again is not refused as already
    // playing.
    _playing = false;
    Released.Invoke();
  }
}

void PointerScript::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  if (dragFrames < 1) {
    problems.push_back(
        {"dragFrames", "a drag takes at least one frame, not " + std::to_string(dragFrames) + "; 15 is kept"});
    dragFrames = 15;
  }
  // Zero is a valid hold, unlike a zero-frame drag: the pointer then lets go without waiting.
  if (holdFrames < 0) {
    problems.push_back({"holdFrames", "a hold cannot last " + std::to_string(holdFrames) + " frames; 180 is kept"});
    holdFrames = 180;
  }
}

void PointerScript::Reflect(Core::Base::NodeBuilder<PointerScript>& t) {
  t.Base<Core::Base::CoreComponent>()
      .Group("Playtest")
      .With(Engine::Reflection::SettingsCheck::Of<&PointerScript::CheckSettings>());
  t.Field("pointerId", &PointerScript::pointerId);
  t.Field("canvas", &PointerScript::canvas);
  t.Field("pressAt", &PointerScript::pressAt);
  t.Field("dragTo", &PointerScript::dragTo);
  t.Field("dragFrames", &PointerScript::dragFrames);
  t.Field("holdFrames", &PointerScript::holdFrames);
  t.Input<&PointerScript::Play, &PointerScript::OnPlay>("Play");
  t.Output<&PointerScript::Released>("Released");
  t.Internal(&PointerScript::_playing);
}

}  // namespace Vorn::Playtest::Components
