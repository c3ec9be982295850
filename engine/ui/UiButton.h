#pragma once
// A button: clicked when a pointer goes down and comes up on its object (the pointer
// system decides), or from code through Click(). A click runs `onClick` only while the
// button is interactable and no canvas group above it forbids interaction.

#include "engine/events/EventList.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine::Ui {

class UiButton : public Component {
 public:
  bool interactable = true;
  EventList<> onClick;

  // Interactable itself, enabled, active, and allowed by its canvas groups.
  bool IsInteractable() const;
  // Runs onClick when IsInteractable(); returns whether it did. A click from inside its
  // own onClick (a list that clicks its button) is refused with a warning, not repeated
  // until the stack runs out.
  bool Click();

  static void Reflect(Reflection::TypeBuilder<UiButton>& t);

 private:
  void ClickFromEventList() { Click(); }

  bool _clicking = false;
};

}  // namespace Vorn::Engine::Ui
