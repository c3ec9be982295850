#pragma once
// An inspector event list of the engine: calls configured in the scene editor, each a
// target, the full type name of one of its components and the name of a parameterless
// method that type registers, plus listeners added in code. Loading checks every entry
// against the registry (CheckEntries) so a typo is reported with the file and the entry,
// not discovered when the event fires.

#include <string>
#include <type_traits>
#include <typeindex>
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

  // Why `call` cannot run (no target, unknown type, no such component or method, a method
  // that needs an argument the event does not carry), or empty. `argument` is the type of
  // the value the event carries, typeid(void) for none.
  static std::string Problem(const EventCall& call, std::type_index argument = typeid(void));
  // Adds a problem per entry that cannot run, under `field` ("onClick"). Entries stay as
  // written, so storing the list again loses nothing.
  void CheckEntries(const std::string& field, std::vector<Reflection::SettingProblem>& problems) const {
    CheckEntriesFor(field, typeid(void), problems);
  }

  static void Reflect(Reflection::TypeBuilder<EventList>& t);

 protected:
  // The configured calls with the event's value: `value` points at an `argument`, or is
  // null with typeid(void). Then the parameterless code listeners.
  void InvokeWith(void* value, std::type_index argument) const;
  void CheckEntriesFor(const std::string& field, std::type_index argument,
                       std::vector<Reflection::SettingProblem>& problems) const;

 private:
  CallbackList _listeners;
};

// An event list whose event carries a value (the points gained, the receiver killed).
// A configured call names a method that takes that value (registered with one argument of
// exactly that type) or a parameterless one; code listeners receive the value, after the
// parameterless ones. Stored and copied as a plain EventList: the value is no setting.
template <class Arg>
class EventListOf : public EventList {
 public:
  using ReflectedAs = EventList;
  using Value = std::remove_cvref_t<Arg>;
  using ValueListener = Delegate<Arg>;

  void Invoke(Arg value) const {
    InvokeWith(const_cast<Value*>(&value), typeid(Value));
    _valueListeners.Invoke(value);
  }

  using EventList::AddListener;
  using EventList::RemoveListener;
  void AddListener(ValueListener listener) { _valueListeners.Add(std::move(listener)); }
  bool RemoveListener(const ValueListener& listener) { return _valueListeners.Remove(listener); }
  std::size_t ValueListenerCount() const { return _valueListeners.Count(); }

  static std::string Problem(const EventCall& call) { return EventList::Problem(call, typeid(Value)); }
  void CheckEntries(const std::string& field, std::vector<Reflection::SettingProblem>& problems) const {
    CheckEntriesFor(field, typeid(Value), problems);
  }

 private:
  DelegateList<Arg> _valueListeners;
};

}  // namespace Vorn::Engine::Ui
