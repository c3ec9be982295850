#pragma once
// An inspector event list of the engine: calls configured in the scene editor, each a
// target, the full type name of one of its components and the name of a parameterless
// method that type registers, plus listeners added in code. Loading checks every entry
// against the registry (CheckEntries) so a typo is reported with the file and the entry,
// not discovered when the event fires.

#include <string>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine::Ui {

struct EventCall {
  // A scene object, or a component (then `componentType` may stay empty).
  Ref<Object> target;
  // Full registered name of the component of `target` to call; empty calls the target itself.
  std::string componentType;
  std::string methodName;

  static void Reflect(Reflection::TypeBuilder<EventCall>& t);
};

class EventList {
 public:
  // Stored; made in the editor.
  std::vector<EventCall> calls;

  // The configured calls in order, then the code listeners in the order they were added,
  // each from the list as it stood when Invoke began. A call whose target is empty or gone
  // is skipped; one that no longer resolves logs an error and is skipped. An exception
  // from a call leaves Invoke at once (the engine callback that fired it reports it).
  void Invoke() const;

  void AddCall(Object& target, std::string componentType, std::string methodName);
  void AddListener(Callback listener) { _listeners.Add(std::move(listener)); }
  bool RemoveListener(const Callback& listener) { return _listeners.Remove(listener); }
  std::size_t ListenerCount() const { return _listeners.Count(); }

  // Why `call` cannot run (no target, unknown type, no such component or method), or empty.
  static std::string Problem(const EventCall& call);
  // Adds a problem per entry that cannot run, under `field` ("onClick"). Entries stay as
  // written, so storing the list again loses nothing.
  void CheckEntries(const std::string& field, std::vector<Reflection::SettingProblem>& problems) const;

  static void Reflect(Reflection::TypeBuilder<EventList>& t);

 private:
  CallbackList _listeners;
};

}  // namespace Vorn::Engine::Ui
