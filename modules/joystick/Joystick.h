#pragma once
// The on-screen joystick: a touch area with a base ring (body) and a knob (handle) as
// children. The component only records the pointer events of its area and fires ports;
// the actions of its own graph (PointerDown, Drag, PointerUp) move body and handle and
// write the axis, so a scene can swap the geometry without touching the component.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"
#include "engine/input/PointerEvent.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "modules/joystick/Interfaces.h"

namespace Vorn::Core::Packages::Joystick::Components {

enum class JoystickPosition : std::int32_t {
  Fixed = 0,          // the body stays where the scene put it
  FloatingFixed = 1,  // the body jumps under the finger on press, then stays
  Floating = 2,       // as FloatingFixed, and the body follows a finger that leaves its rim
};

class Joystick final : public Base::CoreComponent, public Interfaces::IAxis2D, public Interfaces::IPressed {
 public:
  Engine::Ref<Engine::Ui::UiRect> body;
  Engine::Ref<Engine::Ui::UiRect> handle;
  JoystickPosition joystickPosition = JoystickPosition::Fixed;
  Engine::EventList<> onPointerDown;
  Engine::EventList<> onDrag;
  Engine::EventList<> onPointerUp;
  // The engine's pointer callbacks share these names, hence the suffix in code.
  Base::OutputCorePort PointerDownPort;
  Base::OutputCorePort PointerDragPort;
  Base::OutputCorePort PointerUpPort;

  Engine::Camera* CanvasCamera() const { return _canvasCamera.Get(); }
  Engine::Ui::Canvas* RootCanvas() const { return _rootCanvas.Get(); }
  Engine::Ui::UiRect* RectTransform() const { return _rectTransform.Get(); }
  const Engine::PointerEvent& PointerEventData() const { return _pointerEventData; }
  float Radius() const { return _radius; }

  Engine::Vec2 Axis() const override { return _axis; }
  // Longer axes are shortened to length 1; a value that is not finite is refused.
  void SetAxis(const Engine::Vec2& axis) override;
  bool Pressed() const override { return _pressed; }
  void SetPressed(bool pressed) override { _pressed = pressed; }

  // A screen point (pixels) in the touch area's local units, measured from the area's
  // pivot: the space the body's and handle's anchored positions live in. False when the
  // area cannot be inverted (no size, seen edge-on).
  bool ScreenToLocal(const Engine::Vec2& screenPoint, Engine::Vec2& local) const;

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Base::NodeBuilder<Joystick>& t);

 protected:
  void Configure() override;
  void PointerDown(const Engine::PointerEvent& event) override;
  void PointerDrag(const Engine::PointerEvent& event) override;
  void PointerUp(const Engine::PointerEvent& event) override;

 private:
  void WarnAboutLayout() const;

  Engine::Ref<Engine::Camera> _canvasCamera;
  Engine::Ref<Engine::Ui::Canvas> _rootCanvas;
  Engine::Ref<Engine::Ui::UiRect> _rectTransform;
  Engine::PointerEvent _pointerEventData;
  float _radius = 0;
  Engine::Vec2 _axis{0.0f, 0.0f};
  bool _pressed = false;
};

}  // namespace Vorn::Core::Packages::Joystick::Components
