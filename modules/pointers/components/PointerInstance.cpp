/*
 * Shows and hides one pointer by switching the object of its visual on and off. HidePointer and
 * ShowPointer share SetVisible and then fire their own port, even if the visibility did not change
 * or the visual is gone.
 */
#include "modules/pointers/components/PointerInstance.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::EnemyPointers::Components {

void PointerInstance::Configure() {
  // A visual set in the scene wins; the object's own transform component is only the fallback.
  // With the fallback, hiding deactivates the pointer's own object, so showing it again has to
  // come from outside, as AnimatePointers2D does.
  if (!transformComponent) transformComponent.Reset(GetComponent<Core::Components::TransformComponent>());
  if (!transformComponent) throw Engine::ConfigurationError("transformComponent is not set");
}

void PointerInstance::SetVisible(bool visible) {
  if (Core::Components::TransformComponent* visual = transformComponent.Get()) visual->Owner().SetActive(visible);
}

void PointerInstance::HidePointer() {
  SetVisible(false);
  OnHidden.Invoke();
}

void PointerInstance::ShowPointer() {
  SetVisible(true);
  OnShown.Invoke();
}

void PointerInstance::Reflect(Core::Base::NodeBuilder<PointerInstance>& t) {
  t.Base<Core::Base::CoreComponent>().Group("EnemyPointers");
  t.Field("transformComponent", &PointerInstance::transformComponent);
  t.Input<&PointerInstance::Hide, &PointerInstance::HidePointer>("Hide");
  t.Input<&PointerInstance::Show, &PointerInstance::ShowPointer>("Show");
  t.Output<&PointerInstance::OnHidden>("OnHidden");
  t.Output<&PointerInstance::OnShown>("OnShown");
  // Not stored: MakePointers assigns the target after it copies the template.
  t.Field("PointerTarget", &PointerInstance::PointerTarget).NotStored();
  t.Method<&PointerInstance::HidePointer>("HidePointer");
  t.Method<&PointerInstance::ShowPointer>("ShowPointer");
}

}  // namespace Vorn::EnemyPointers::Components
