/*
 * Resolves configured calls by name through the global registry and runs them. Resolve does the
 * lookup for both sides: Problem and CheckEntries use its message to report an entry ahead of
 * time, and Invoke uses its callee and method to make the call. No lookup is kept between runs, so
 * a changed target or component is noticed at the next Invoke.
 */
#include "engine/ui/EventList.h"

#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine::Ui {

using Reflection::Instance;
using Reflection::MethodInfo;
using Reflection::Registry;
using Reflection::TypeInfo;

namespace {

// On success `method` is set and both strings are empty; on failure `method` is null and `problem`
// holds the reason.
struct Resolved {
  Instance callee;
  const MethodInfo* method = nullptr;
  // Which member of the entry is at fault, and why.
  std::string member;
  std::string problem;
};

std::string MethodList(const TypeInfo& type) {
  std::string names;
  // Goes from the type itself to its bases, so inherited methods are listed after its own.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const MethodInfo& m : t->OwnMethods()) names += (names.empty() ? "" : ", ") + m.name;
  }
  return names.empty() ? "it has none" : "it has " + names;
}

Resolved Resolve(const EventCall& call) {
  Resolved r;
  Object* target = call.target.Get();
  if (!target) {
    r.member = "target";
    r.problem = call.target.WasAssigned() ? "the target was destroyed" : "no target is set";
    return r;
  }
  const Registry& registry = Registry::Global();
  const TypeInfo* type = nullptr;
  void* object = nullptr;
  if (call.componentType.empty()) {
    type = registry.Find(typeid(*target));
    // The cast to void* gives the address of the complete object, which matches the dynamic type
    // found through typeid; a base pointer could have another address.
    object = dynamic_cast<void*>(target);
    if (!type) {
      r.member = "target";
      r.problem = "the target '" + target->Name() + "' is of a type that is not registered; name one of its components";
      return r;
    }
  } else {
    const TypeInfo* wanted = registry.Find(call.componentType);
    const TypeInfo* componentBase = registry.Find<Component>();
    // Set ahead of the checks, so each failure return in this branch already blames componentType.
    r.member = "componentType";
    if (!wanted) {
      r.problem = "'" + call.componentType + "' is not a registered type";
      if (const auto hints = registry.Suggest(call.componentType); !hints.empty()) {
        r.problem += "; did you mean " + hints.front() + "?";
      }
      return r;
    }
    // If Component itself is not registered, every named type is refused here.
    if (!componentBase || !wanted->IsA(*componentBase)) {
      r.problem = "'" + call.componentType + "' is not a component type";
      return r;
    }
    SceneObject* owner = dynamic_cast<SceneObject*>(target);
    if (!owner) {
      // A component as target stands for its owner, so an entry can reach a sibling component of
      // the one it points at.
      if (auto* component = dynamic_cast<Component*>(target)) owner = component->OwnerOrNull();
    }
    if (owner) {
      for (Component* c : owner->Components()) {
        // The first living component of the wanted type or a type derived from it wins, in
        // component order. The method is then looked up on its actual type, not on the one the
        // entry names.
        const TypeInfo* actual = c->IsAlive() ? registry.Find(typeid(*c)) : nullptr;
        if (actual && actual->IsA(*wanted)) {
          type = actual;
          object = dynamic_cast<void*>(c);
          break;
        }
      }
    }
    if (!type) {
      r.problem = "'" + target->Name() + "' has no " + call.componentType + " component";
      return r;
    }
  }
  r.member = "methodName";
  r.method = type->FindMethod(call.methodName);
  if (!r.method) {
    r.problem = type->FullName() + " has no callable method '" + call.methodName + "'; " + MethodList(*type);
    return r;
  }
  r.member.clear();
  r.callee = Instance(object, type);
  return r;
}

}  // namespace

std::string EventList::Problem(const EventCall& call) {
  return Resolve(call).problem;
}

void EventList::CheckEntries(const std::string& field, std::vector<Reflection::SettingProblem>& problems) const {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Resolved r = Resolve(calls[i]);
    if (r.problem.empty()) continue;
    // The path points at the member to correct: with field "onClick", a misspelt method in the
    // third entry gives "onClick.calls[2].methodName".
    problems.push_back(
        {field + ".calls[" + std::to_string(i) + "]." + r.member, r.problem + "; the entry will not run"});
  }
}

void EventList::Invoke() const {
  if (!calls.empty()) {
    // A called method may add or remove entries, which would invalidate iteration over `calls`
    // itself.
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
      // Tested before Resolve so that an empty or destroyed target is passed over without an error
      // in the log. The test comes at each entry's turn, so a target destroyed by an earlier call
      // is skipped too.
      if (!call.target) continue;
      const Resolved r = Resolve(call);
      if (!r.method) {
        Log::Error("Event list call skipped: " + r.problem);
        continue;
      }
      r.callee.Call(*r.method);
    }
  }
  // Outside the block above, so listeners also run when no calls are configured.
  _listeners.Invoke();
}

void EventList::AddCall(Object& target, std::string componentType, std::string methodName) {
  calls.push_back(EventCall{Ref<Object>(&target), std::move(componentType), std::move(methodName)});
}

void EventCall::Reflect(Reflection::TypeBuilder<EventCall>& t) {
  t.Name("Vorn.Engine.Ui.EventCall");
  t.Field("target", &EventCall::target);
  t.Field("componentType", &EventCall::componentType);
  t.Field("methodName", &EventCall::methodName);
}

void EventList::Reflect(Reflection::TypeBuilder<EventList>& t) {
  t.Name("Vorn.Engine.Ui.EventList");
  t.Field("calls", &EventList::calls);
  t.Internal(&EventList::_listeners);
}

}  // namespace Vorn::Engine::Ui
