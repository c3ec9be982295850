#pragma once
// An inspector event list: calls configured in a file or an editor, each naming a target, the
// full type name of one of the target's components (or none, to call the target itself) and
// a method that type registers (TypeBuilder::Method), plus listeners added in code.
// Components and data assets offer one beside an output port for the same event.
//
// The event may carry arguments: EventList<> carries none, EventList<std::int32_t> a number,
// EventList<Killer&> the object itself (a list of a type of its own, registered by the
// module after the object's type, whose name it takes). A configured call names a
// parameterless method, or one whose parameters are exactly what the event carries, which
// then receives them; code listeners receive them too. Loading
// checks every entry against the registry (the list's settings check), so a typo is
// reported with the file, the entry's path and the closest name, not found when the event
// fires. Entries stay as written, so storing the list again loses nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine {

struct EventCall {
  // A scene object, a component or a data asset.
  Ref<Object> target;
  // Full registered name of the component of `target` to call; empty calls the target itself.
  std::string componentType;
  std::string methodName;

  static void Reflect(Reflection::TypeBuilder<EventCall>& t);
};

// What every event list holds, whatever its event carries.
class EventListBase {
 public:
  // Stored; made in a file or an editor.
  std::vector<EventCall> calls;

  // A call of `methodName` on `target` itself.
  void AddCall(Object& target, std::string methodName);
  // A call of `methodName` on the first component of `target`'s object whose type is
  // `componentType` or derives from it (an empty type calls the target itself).
  void AddCall(Object& target, std::string componentType, std::string methodName);

 protected:
  struct Resolved {
    Reflection::Instance callee;
    const Reflection::MethodInfo* method = nullptr;
    // Whether the method takes the event's arguments (otherwise it takes none).
    bool withArguments = false;
    // Which member of the entry is at fault and why: in full with what it might have meant
    // (when the list is read), and as the log says it when the event fires.
    std::string member;
    std::string problem;
    std::string whenFired;
  };
  static Resolved Resolve(const EventCall& call, const std::vector<const Reflection::ValueType*>& carried);
  // Adds a problem per entry that cannot run, at "calls[i].member".
  void CheckCalls(const std::vector<const Reflection::ValueType*>& carried,
                  std::vector<Reflection::SettingProblem>& problems) const;
  // Logs why a configured call was skipped.
  static void ReportSkipped(const Resolved& resolved);

  // The configured calls in order, from the list as it stood when the event began. A call
  // whose target is empty or gone is skipped; one that no longer resolves logs an error and
  // is skipped. An exception from a call leaves at once (the engine callback that fired the
  // event reports it).
  template <class... A>
  void RunCalls(const std::vector<const Reflection::ValueType*>& carried, const A&... arguments) const {
    if (calls.empty()) return;
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
      if (!call.target) continue;
      const Resolved r = Resolve(call, carried);
      if (!r.method) {
        ReportSkipped(r);
        continue;
      }
      if constexpr (sizeof...(A) == 0) {
        r.callee.Call(*r.method);
      } else if (r.withArguments) {
        r.callee.Call(*r.method, arguments...);
      } else {
        r.callee.Call(*r.method);
      }
    }
  }
};

template <class... Args>
class EventList : public EventListBase {
 public:
  using Listener = Delegate<Args...>;

  // The configured calls, then the code listeners in the order they were added, each from
  // the list as it stood when Invoke began.
  void Invoke(Args... arguments) const {
    RunCalls(Carried(), arguments...);
    _listeners.Invoke(arguments...);
  }

  void AddListener(Listener listener) { _listeners.Add(std::move(listener)); }
  // Removes the most recent registration equal to `listener`.
  bool RemoveListener(const Listener& listener) { return _listeners.Remove(listener); }
  std::size_t ListenerCount() const { return _listeners.Count(); }

  // The types of what the event carries.
  static const std::vector<const Reflection::ValueType*>& Carried() {
    static const std::vector<const Reflection::ValueType*> carried{
        &Reflection::ValueTypeOf<std::remove_cvref_t<Args>>()...};
    return carried;
  }
  // Every entry that cannot run, at "calls[i].member"; loaders run it when the list is read.
  void CheckSettings(std::vector<Reflection::SettingProblem>& problems) { CheckCalls(Carried(), problems); }

  // "Vorn.Engine.EventList", "Vorn.Engine.EventList<int>".
  static std::string RegisteredName() {
    std::string name = "Vorn.Engine.EventList";
    if constexpr (sizeof...(Args) > 0) {
      std::string arguments;
      for (const auto* type : Carried()) arguments += (arguments.empty() ? "" : ", ") + type->Name();
      name += "<" + arguments + ">";
    }
    return name;
  }

  static void Reflect(Reflection::TypeBuilder<EventList>& t) {
    t.Name(RegisteredName()).With(Reflection::SettingsCheck::Of<&EventList::CheckSettings>());
    t.Field("calls", &EventList::calls);
    t.Internal(&EventList::_listeners);
  }

 private:
  DelegateList<Args...> _listeners;
};

}  // namespace Vorn::Engine
