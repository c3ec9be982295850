/*
 * Wraps component hooks in Application::Guard, one call per component and labelled with the hook's
 * name. The overloads that take a root walk its hierarchy object by object and, for storing and
 * loading, pass each component to the single-component overload. AfterCopy has no such walk, so
 * the caller must pair each copy with its original.
 */
#include "engine/scene/StoredForm.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

void StoredForm::BeforeStore(Component& component) {
  Application::Guard(component, "before-store", [&] { component.BeforeStore(); });
}

void StoredForm::AfterLoad(Component& component) {
  Application::Guard(component, "after-load", [&] { component.AfterLoad(); });
}

void StoredForm::BeforeCopy(SceneObject& root) {
  for (SceneObject* object : root.Hierarchy()) {
    for (Component* component : object->Components()) {
      Application::Guard(*component, "before-copy", [&] { component->BeforeCopy(); });
    }
  }
}

void StoredForm::AfterCopy(Component& copy, const Component& original) {
  Application::Guard(copy, "after-copy", [&] { copy.AfterCopy(original); });
}

void StoredForm::BeforeStore(SceneObject& root) {
  for (SceneObject* object : root.Hierarchy()) {
    for (Component* component : object->Components()) BeforeStore(*component);
  }
}

void StoredForm::AfterLoad(SceneObject& root) {
  for (SceneObject* object : root.Hierarchy()) {
    for (Component* component : object->Components()) AfterLoad(*component);
  }
}

}  // namespace Vorn::Engine
