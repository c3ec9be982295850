/*
 * Runs a button's event list on a click, once the button and the canvas groups over it allow it. A
 * flag held during the run refuses nested clicks.
 */
#include "engine/ui/UiButton.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorn::Engine::Ui {

bool UiButton::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

bool UiButton::Click() {
  if (!IsInteractable()) return false;
  if (_clicking) {
    Log::Warning(Describe() + " was clicked from its own onClick; the inner click is ignored");
    return false;
  }
  _clicking = true;
  try {
    onClick.Invoke();
  } catch (...) {
    // Cleared before the exception goes on; otherwise every later click would be refused as
    // nested.
    _clicking = false;
    throw;
  }
  _clicking = false;
  return true;
}

void UiButton::Reflect(Reflection::TypeBuilder<UiButton>& t) {
  t.Base<Component>();
  t.Field("interactable", &UiButton::interactable);
  t.Field("onClick", &UiButton::onClick);
  // Registered under the name "Click" through a wrapper that drops the bool result.
  t.Method<&UiButton::ClickFromEventList>("Click");
  t.Internal(&UiButton::_clicking);
}

}  // namespace Vorn::Engine::Ui
