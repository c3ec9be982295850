#pragma once
// A button: clicked when a pointer goes down and comes up on its object (the pointer
// system decides), or from code through Click(). A click runs `onClick` only while the
// button is interactable and no canvas group above it forbids interaction.

#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Component.h"
#include "engine/ui/EventList.h"

namespace Vorn::Engine::Ui {

class UiButton : public Component {
 public:
  bool interactable = true;
  EventList onClick;

  // Interactable itself, enabled, active, and allowed by its canvas groups.
  bool IsInteractable() const;
  // Runs onClick when IsInteractable(); returns whether it did. A click from inside its
  // own onClick (a list that clicks its button) is refused with a warning, not repeated
  // until the stack runs out.
  bool Click();

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<UiButton>& t);

 private:
  void ClickFromEventList() { Click(); }

  bool _clicking = false;
};

}  // namespace Vorn::Engine::Ui
