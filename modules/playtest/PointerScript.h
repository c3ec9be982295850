#pragma once
// A pointer that plays itself: when Play is called it presses at a point, drags to
// another, holds, and lets go, through the pointer system's scripted pointer, so a level
// can be played headless from its own file. Released fires in the first frame after the
// release was played.
//
// With `canvas` set, the points are in the units of that canvas (of its root canvas when it
// is nested; (0, 0) at the lower left), the units its rectangles are laid out in, so a
// script aimed at a joystick hits it at any window size. The points become screen pixels
// when Play is called.

#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Canvas.h"

namespace Vorn::Playtest::Components {

class PointerScript final : public Core::Base::CoreComponent {
 public:
  int pointerId = 0;
  // Empty: the points are screen pixels, as the pointer system takes them.
  Engine::Ref<Engine::Ui::Canvas> canvas;
  Engine::Vec2 pressAt{540.0f, 1500.0f};
  Engine::Vec2 dragTo{690.0f, 1500.0f};
  // Frames of the drag (the pointer arrives on the last) and of the hold after it.
  int dragFrames = 15;
  int holdFrames = 180;
  Core::Base::InputCorePort Play;
  Core::Base::OutputCorePort Released;

  // Starts the script; a second call while it plays is ignored with a warning, and so is a
  // call whose canvas is gone or disabled (its points would land anywhere).
  void OnPlay();
  bool Playing() const { return _playing; }

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Core::Base::NodeBuilder<PointerScript>& t);

 protected:
  void Update() override;

 private:
  bool _playing = false;
};

}  // namespace Vorn::Playtest::Components
