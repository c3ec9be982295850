/*
 * Fires stored calls first and code listeners after them. A stored call is resolved by target type
 * and method name each time it runs, and one that cannot be resolved does not stop the rest.
 */
#include "core/base/EventList.h"

#include "engine/runtime/Log.h"

namespace Vorn::Core::Base {

using Engine::Reflection::Registry;

void EventList::Invoke() const {
  if (!calls.empty()) {
    // Iterates over a copy, so a called method may change the list; the change takes effect at the
    // next Invoke.
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
      Engine::Object* target = call.target.Get();
      // An empty target is skipped without a message, unlike a missing method.
      if (!target) continue;
      const auto* type = Registry::Global().Find(typeid(*target));
      const auto* method = type ? type->FindMethod(call.methodName) : nullptr;
      if (!method) {
        Engine::Log::Error("Event list call skipped: '" + target->Name() + "' (" +
                           Engine::Reflection::TypeNameOf(typeid(*target)) + ") has no method '" + call.methodName +
                           "'");
        continue;
      }
      Engine::Reflection::Instance(dynamic_cast<void*>(target), type).Call(*method);
    }
  }
  _listeners.Invoke();
}

void EventList::AddCall(Engine::Object& target, std::string methodName) {
  calls.push_back(EventCall{Engine::Ref<Engine::Object>(&target), std::move(methodName)});
}

void EventCall::Reflect(Engine::Reflection::TypeBuilder<EventCall>& t) {
  t.Name("Vorn.Core.Base.EventCall");
  t.Field("target", &EventCall::target);
  t.Field("methodName", &EventCall::methodName);
}

void EventList::Reflect(Engine::Reflection::TypeBuilder<EventList>& t) {
  t.Name("Vorn.Core.Base.EventList");
  t.Field("calls", &EventList::calls);
  t.Internal(&EventList::_listeners);
}

}  // namespace Vorn::Core::Base
