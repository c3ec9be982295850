/*
 * Records pointer events, limits the axis to the unit disc and maps screen points into the touch
 * area. Configure must run first: it finds the rectangle and canvas and derives the radius that
 * Drag divides by. Each pointer callback stores its event before firing its port and then its
 * event list, because the actions read the stored event back through ScreenToLocal. Those actions
 * return their result through SetAxis; the callbacks themselves leave the axis alone.
 */
#include "modules/joystick/Joystick.h"

#include <cmath>
#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Vorn::Core::Packages::Joystick::Components {

namespace {

// Pointer events go to the rectangle that took the press and nowhere else.
bool TakesPointer(const Engine::SceneObject& object) {
  const auto* image = object.GetComponent<Engine::Ui::UiImage>();
  const auto* text = object.GetComponent<Engine::Ui::UiText>();
  // Either graphic is enough, but a disabled one does not count even with takesPointer on.
  return (image && image->IsEnabled() && image->takesPointer) || (text && text->IsEnabled() && text->takesPointer);
}

}  // namespace

void Joystick::Configure() {
  _pressed = false;
  _rectTransform.Reset(GetComponent<Engine::Ui::UiRect>());
  if (!_rectTransform) throw Engine::ConfigurationError("Joystick needs a UiRect on its own object as its touch area");
  if (!body) throw Engine::ConfigurationError("body is not set");
  if (!handle) throw Engine::ConfigurationError("handle is not set");
  // Emptied first, so configuring again without a canvas keeps no old references. The camera also
  // stays empty for an Overlay canvas.
  _rootCanvas.Reset();
  _canvasCamera.Reset();
  if (Engine::Ui::Canvas* canvas = _rectTransform->GetCanvas()) {
    Engine::Ui::Canvas& root = canvas->Root();
    _rootCanvas.Reset(&root);
    if (root.mode != Engine::Ui::CanvasMode::Overlay) _canvasCamera.Reset(root.ViewCamera());
  }
  // Only the width counts: a body 200 wide gives a radius of 100 whatever its height. The pointer
  // callbacks do not measure it again.
  _radius = 0.5f * body->Size().x;
  // Every axis is a delta divided by the radius: without a width there is no axis at all.
  if (!(_radius > 0.0f) || !std::isfinite(_radius)) {
    // Zeroed before the throw, since an infinite radius would pass Drag's test for a positive one.
    _radius = 0;
    throw Engine::ConfigurationError("body has no width: the joystick's radius is half the body's width (" +
                                     body->Owner().Name() + ")");
  }
  WarnAboutLayout();
}

// Layouts that load but cannot work as meant; the joystick still runs.
void Joystick::WarnAboutLayout() const {
  if (!TakesPointer(Owner())) {
    Engine::Log::Warning(Describe() +
                         ": the touch area takes no pointer, so the joystick gets no events; give it an "
                         "image (it may be transparent) with takesPointer on");
  }
  for (const auto* part : {body.Get(), handle.Get()}) {
    const Engine::SceneObject& object = part->Owner();
    if (object.Parent() != &Owner()) {
      Engine::Log::Warning(
          Describe() + ": " + object.Name() +
          " is not a child of the touch area; its anchored position is read in the touch area's units");
    }
    if (TakesPointer(object)) {
      Engine::Log::Warning(Describe() + ": " + object.Name() +
                           " takes the pointer, so presses on it never reach the joystick; turn takesPointer off on "
                           "its image or text");
    }
  }
}

void Joystick::SetAxis(const Engine::Vec2& axis) {
  // NaN would fail the length comparison below and be stored as it is; returning here keeps the
  // previous axis.
  if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) return;
  const float length = glm::length(axis);
  // (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0) keeps its partial strength. Zero is
  // never divided.
  _axis = length > 1.0f ? axis / length : axis;
}

bool Joystick::ScreenToLocal(const Engine::Vec2& screenPoint, Engine::Vec2& local) const {
  // Before Configure has run the stored reference is empty, so the rectangle is looked up
  // directly.
  const Engine::Ui::UiRect* area = _rectTransform ? _rectTransform.Get() : GetComponent<Engine::Ui::UiRect>();
  if (!area) return false;
  // UiRect maps its points to the screen by an affine map for screen canvases and by a
  // projection of a plane for world canvases. Newton steps on that map invert both: the
  // first step is exact for the affine case, a few more settle the projected one.
  Engine::Vec2 x(0.0f);
  for (int i = 0; i < 8; ++i) {
    const Engine::Vec2 s = area->ToScreen(x);
    const Engine::Vec2 residual = screenPoint - s;
    // The first step is taken whatever the residual; later ones stop once the point lands within a
    // thousandth of a pixel.
    if (i > 0 && glm::length(residual) < 1e-3f) break;
    // du and dv are how far the screen point moves for one local unit along x and y.
    const Engine::Vec2 du = area->ToScreen(x + Engine::Vec2(1.0f, 0.0f)) - s;
    const Engine::Vec2 dv = area->ToScreen(x + Engine::Vec2(0.0f, 1.0f)) - s;
    const float det = du.x * dv.y - du.y * dv.x;
    // A determinant near zero means both directions fall on one screen line, so no single point
    // fits. The negated comparison catches NaN as well.
    if (!(std::abs(det) > 1e-12f) || !std::isfinite(det)) return false;
    // Cramer's rule for the step: with du (2, 0), dv (0, 2) and residual (10, 6), det is 4 and x
    // moves by (5, 3).
    x += Engine::Vec2(residual.x * dv.y - residual.y * dv.x, du.x * residual.y - du.y * residual.x) / det;
    if (!std::isfinite(x.x) || !std::isfinite(x.y)) return false;
  }
  // Shifts the origin to the pivot: in an area 200 by 200 with pivot (0.5, 0.5), (150, 100)
  // becomes (50, 0).
  local = x - area->pivot * area->Size();
  return true;
}

void Joystick::PointerDown(const Engine::PointerEvent& event) {
  _pointerEventData = event;
  // Set before the port and the events fire, so their handlers already see the joystick as
  // pressed.
  _pressed = true;
  PointerDownPort.Invoke();
  onPointerDown.Invoke();
}

void Joystick::PointerDrag(const Engine::PointerEvent& event) {
  _pointerEventData = event;
  PointerDragPort.Invoke();
  onDrag.Invoke();
}

void Joystick::PointerUp(const Engine::PointerEvent& event) {
  _pointerEventData = event;
  // Only the pressed state is cleared here; bringing the axis to rest is left to the PointerUp
  // action.
  _pressed = false;
  PointerUpPort.Invoke();
  onPointerUp.Invoke();
}

void Joystick::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // Compared as a number because the enum's integer can hold a value that none of its names
  // covers. Left in place, such a value would count as floating in PointerDown, which tests only
  // for Fixed.
  const auto mode = static_cast<std::int32_t>(joystickPosition);
  if (mode < 0 || mode > 2) {
    problems.push_back({"joystickPosition", "unknown joystick position " + std::to_string(mode) +
                                                "; expected 0 (Fixed), 1 (FloatingFixed) or 2 (Floating); "
                                                "Fixed is kept"});
    joystickPosition = JoystickPosition::Fixed;
  }
}

void Joystick::Reflect(Base::NodeBuilder<Joystick>& t) {
  t.Base<Base::CoreComponent>()
      .Group("Joystick")
      .With(Engine::Reflection::SettingsCheck::Of<&Joystick::CheckSettings>())
      .Implements<Interfaces::IAxis2D>()
      .Implements<Interfaces::IPressed>();
  t.Field("body", &Joystick::body);
  t.Field("handle", &Joystick::handle);
  t.Field("joystickPosition", &Joystick::joystickPosition);
  t.Field("onPointerDown", &Joystick::onPointerDown);
  t.Field("onDrag", &Joystick::onDrag);
  t.Field("onPointerUp", &Joystick::onPointerUp);
  t.Output<&Joystick::PointerDownPort>("PointerDown");
  t.Output<&Joystick::PointerDragPort>("PointerDrag");
  t.Output<&Joystick::PointerUpPort>("PointerUp");
  t.Field("_canvasCamera", &Joystick::_canvasCamera).Private();
  t.Field("_rootCanvas", &Joystick::_rootCanvas).Private();
  t.Field("_rectTransform", &Joystick::_rectTransform).Private();
  t.Internal(&Joystick::_pointerEventData);
  t.Field("_radius", &Joystick::_radius).Private();
  // Axis and Pressed are state of the running joystick: visible for inspection, but neither edited
  // nor stored.
  t.Field("Axis", &Joystick::_axis).NotStored().ReadOnly();
  t.Field("Pressed", &Joystick::_pressed).NotStored().ReadOnly();
}

}  // namespace Vorn::Core::Packages::Joystick::Components
