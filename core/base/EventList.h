#pragma once
// An inspector event list: calls configured in the scene editor (a target object and the
// name of one of its parameterless registered methods), plus listeners added in code.
// Components offer it beside an output port for the same event.

#include <string>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"

namespace Vorn::Core::Base {

// One configured call.
struct EventCall {
  Engine::Ref<Engine::Object> target;
  std::string methodName;

  static void Reflect(Engine::Reflection::TypeBuilder<EventCall>& t);
};

class EventList {
 public:
  // Stored; made in the editor.
  std::vector<EventCall> calls;

  // Runs the configured calls in order, then the code listeners in the order they were
  // added, each from the list as it stood when Invoke began. A call whose target is empty
  // or destroyed is skipped; one whose target has no such method logs an error and is
  // skipped. An exception from a call leaves Invoke at once.
  void Invoke() const;

  void AddCall(Engine::Object& target, std::string methodName);
  void AddListener(Engine::Callback listener) { _listeners.Add(std::move(listener)); }
  // Removes the most recent registration equal to `listener`.
  bool RemoveListener(const Engine::Callback& listener) { return _listeners.Remove(listener); }
  std::size_t ListenerCount() const { return _listeners.Count(); }

  static void Reflect(Engine::Reflection::TypeBuilder<EventList>& t);

 private:
  Engine::CallbackList _listeners;
};

}  // namespace Vorn::Core::Base
