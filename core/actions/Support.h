#pragma once
// What the standard actions share: the application whose clocks and random generator they
// read, reached through a component of their own scene object, and the engine objects that
// the injected components hold, which an action needs and cannot do without.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Engine {
class Application;
}

namespace Vorn::Core::Actions::Detail {

// The application of the scene `component` lives in; throws Engine::ConfigurationError
// naming `action` when its object is in no scene.
Engine::Application& AppOf(const Engine::Component& component, const char* action);

// The object a setting of an injected component holds; throws the component's own
// "... not set" error when it is empty or destroyed, the way the component reports it at
// creation.
template <class T>
T& Required(const Engine::Ref<T>& setting, const char* message) {
  if (T* object = setting.Get()) return *object;
  throw Engine::ConfigurationError(message);
}

}  // namespace Vorn::Core::Actions::Detail
