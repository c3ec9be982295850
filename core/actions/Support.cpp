/*
 * Turns a component's possibly null application pointer into a reference, throwing an error that
 * names the action and the object, so callers need no null check of their own.
 */
#include "core/actions/Support.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Actions::Detail {

Engine::Application& AppOf(const Engine::Component& component, const char* action) {
  if (Engine::Application* app = component.App()) return *app;
  throw Engine::ConfigurationError(std::string(action) + ": '" + component.Owner().Name() +
                                   "' is not in a running scene");
}

}  // namespace Vorn::Core::Actions::Detail
