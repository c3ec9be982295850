/*
 * Adds six user-interface types to the registry passed in; an event list can find one of them by
 * name only once the global registry holds it.
 */
#include "engine/ui/Register.h"

#include "engine/reflection/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace Vorn::Engine::Ui {

void RegisterAll(Reflection::Registry& registry) {
  registry.Add<Canvas>();
  registry.Add<UiRect>();
  registry.Add<UiImage>();
  registry.Add<UiText>();
  registry.Add<CanvasGroup>();
  registry.Add<UiButton>();
}

}  // namespace Vorn::Engine::Ui
