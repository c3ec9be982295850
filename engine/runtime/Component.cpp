/*
 * Gives components their memory and passes their requests on to the Application, which keeps the
 * lists, routines and delayed calls. Most requests first find the application through App() and
 * are dropped or logged when the scene object is not in a scene. The enabled flag is the
 * component's own wish; whether it is live is decided by the Application.
 */
#include "engine/runtime/Component.h"

#include "engine/reflection/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/SmallAllocator.h"

namespace Vorn::Engine {

Component::Component() = default;

void* Component::operator new(std::size_t bytes) {
  return SmallBlocks::Allocate(bytes, alignof(std::max_align_t));
}

void* Component::operator new(std::size_t bytes, std::align_val_t align) {
  return SmallBlocks::Allocate(bytes, static_cast<std::size_t>(align));
}

// The virtual destructor makes the size passed here that of the real derived type, so the block
// goes back with the size it was allocated with.
void Component::operator delete(void* component, std::size_t bytes) {
  SmallBlocks::Free(component, bytes, alignof(std::max_align_t));
}

void Component::operator delete(void* component, std::size_t bytes, std::align_val_t align) {
  SmallBlocks::Free(component, bytes, static_cast<std::size_t>(align));
}

Component::~Component() {
  // Destruction forgets a component before it is freed; only one freed with its scene
  // without being destroyed is still known to the application here.
  if (_app && _created && IsAlive()) _app->ForgetComponent(*this);
}

// Needs an owner; a detached component must not call this.
Transform& Component::GetTransform() const {
  return _owner->GetTransform();
}

Application* Component::App() const {
  // A live component knows its application, which spares a per-frame callback the walk
  // through its scene object and scene.
  if (_live) return _app;
  return _owner ? _owner->App() : nullptr;
}

// The flag is stored before any callback runs, so a callback sees the new value. Before creation,
// or under an inactive scene object, nothing else happens, and BringToLife reads the flag later.
void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  Application* app = App();
  if (!app || !_created || !IsAlive()) return;
  if (enabled && _owner->ActiveInHierarchy()) {
    app->EnableComponent(*this);
  } else if (!enabled) {
    app->DisableComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Application* app = App();
  if (!app) {
    Log::Error("Cannot start a routine on " + Describe() + ": its scene object is not in a scene");
    return {};
  }
  // Whether the component is live is checked by the Application, which logs and returns an empty
  // handle if it is not.
  return app->StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (Application* app = App()) app->StopRoutines(*this);
}

void Component::CallLater(double seconds, std::function<void()> call) {
  // Being alive and in a scene is enough: a disabled component may schedule calls, unlike
  // routines.
  if (!IsAlive()) {
    Log::Error("Cannot schedule a delayed call on " + Describe() + ": it was destroyed");
    return;
  }
  if (Application* app = App()) {
    app->AddDelayedCall(*this, seconds, std::move(call));
  } else {
    Log::Error("Cannot schedule a delayed call on " + Describe() + ": its scene object is not in a scene");
  }
}

void Component::CancelDelayedCalls() {
  if (Application* app = App()) app->CancelDelayedCalls(*this);
}

std::string Component::Describe() const {
  // Dereferencing this gives typeid the derived type, except during destruction, when derived
  // parts are already gone.
  std::string text = Reflection::TypeNameOf(typeid(*this));
  text += " on '";
  text += _owner ? _owner->Name() : std::string("(detached)");
  text += "'";
  return text;
}

}  // namespace Vorn::Engine
