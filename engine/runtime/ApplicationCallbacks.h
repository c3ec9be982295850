#pragma once
// What the parts of the application share (the frame loop, the lifecycle, routines and
// delayed calls, destruction): running a component's callback so that a throw is logged
// with the component and the callback, and the frame goes on. Only engine/runtime uses it.

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Engine::Detail {

// Logs what a callback of `component` threw; a configuration error keeps its own words
// first and adds where to mend it.
void ReportException(const Component& component, const char* callback, const char* what, bool configuration);
// The callback may have destroyed its own component before it threw, so the component is
// looked up again by its id rather than touched through the old reference.
void ReportException(std::int64_t componentID, const char* callback, const char* what, bool configuration);

// Runs one callback; an exception is logged and the frame goes on.
template <class F>
void Guarded(const Component& component, const char* callback, F&& f) {
  const std::int64_t id = component.InstanceID();
  try {
    f();
  } catch (const ConfigurationError& e) {
    ReportException(id, callback, e.what(), true);
  } catch (const std::exception& e) {
    ReportException(id, callback, e.what(), false);
  } catch (...) {
    ReportException(id, callback, "unknown exception", false);
  }
}

// Handles to every component of the objects, so callbacks that destroy some do not leave
// the others' pointers dangling.
std::vector<Ref<Component>> ComponentsOf(const std::vector<SceneObject*>& objects);

}  // namespace Vorn::Engine::Detail

namespace Vorn::Engine {

template <class F>
void Application::RunCallback(Component& component, const char* callback, F&& f) {
  ++_callbackDepth;
  Detail::Guarded(component, callback, std::forward<F>(f));
  --_callbackDepth;
}

}  // namespace Vorn::Engine
