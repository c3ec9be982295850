/*
 * Turns entries that name a target, an optional component type and a method as text into something
 * callable, through the reflection registry. Resolve does this work in three stages, first the
 * target, then the object and its type, then a method that fits what the event carries, and stops
 * at the first stage that fails. CheckCalls runs it over the whole list to report settings
 * problems, and ReportSkipped logs a failed result. AddCall checks nothing itself, so a wrong name
 * shows up only when the entry is resolved.
 */
#include "engine/events/EventList.h"

#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {

using Reflection::Instance;
using Reflection::MethodInfo;
using Reflection::Registry;
using Reflection::TypeInfo;
using Reflection::ValueType;

namespace {

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

std::string Signature(const std::vector<const ValueType*>& types) {
  std::string out = "(";
  for (std::size_t i = 0; i < types.size(); ++i) out += (i ? ", " : "") + types[i]->Name();
  return out + ")";
}

// The methods a call could name on `type` (its own and its bases'), for hints.
std::vector<const MethodInfo*> MethodsOf(const TypeInfo& type) {
  std::vector<const MethodInfo*> methods;
  // Walking from the type up to its bases puts the most derived declarations first, and Resolve's
  // search for a callable method relies on that order.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const MethodInfo& m : t->OwnMethods()) methods.push_back(&m);
  }
  return methods;
}

// A component goes by its scene object's name, anything else by its own.
std::string NameOf(const Object& target) {
  if (const auto* component = dynamic_cast<const Component*>(&target)) {
    if (const SceneObject* owner = component->OwnerOrNull()) return owner->Name();
  }
  return target.Name();
}

std::string MethodList(const std::vector<const MethodInfo*>& methods) {
  if (methods.empty()) return "it has none";
  std::string names;
  for (const MethodInfo* m : methods) names += (names.empty() ? "" : ", ") + m->name;
  return "it has " + names;
}

}  // namespace

// The empty component type makes Resolve look for the method on the target itself.
void EventListBase::AddCall(Object& target, std::string methodName) {
  calls.push_back(EventCall{Ref<Object>(&target), std::string(), std::move(methodName)});
}

void EventListBase::AddCall(Object& target, std::string componentType, std::string methodName) {
  calls.push_back(EventCall{Ref<Object>(&target), std::move(componentType), std::move(methodName)});
}

// An empty `problem` means success. On failure, `member` names the EventCall field at fault, which
// is why it is set ahead of the checks of each stage and cleared only at the end.
EventListBase::Resolved EventListBase::Resolve(const EventCall& call, const std::vector<const ValueType*>& carried) {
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
    // Casting to void* yields the start of the complete object, which matches the dynamic type
    // that typeid looked up. A plain Object pointer could point elsewhere inside it under multiple
    // inheritance.
    object = dynamic_cast<void*>(target);
    if (!type) {
      r.member = "target";
      r.problem =
          "the target " + Quoted(NameOf(*target)) + " is of a type that is not registered; name one of its components";
      return r;
    }
  } else {
    r.member = "componentType";
    const TypeInfo* wanted = registry.Find(call.componentType);
    const TypeInfo* componentBase = registry.Find<Component>();
    if (!wanted) {
      r.problem = Quoted(call.componentType) + " is not a registered type";
      if (const auto hints = registry.Suggest(call.componentType); !hints.empty()) {
        r.problem += "; did you mean " + hints.front() + "?";
      }
      return r;
    }
    if (!componentBase || !wanted->IsA(*componentBase)) {
      r.problem = Quoted(call.componentType) + " is not a component type";
      return r;
    }
    // The target may be the scene object or one of its components; either way the search covers
    // all the components of that scene object.
    SceneObject* owner = dynamic_cast<SceneObject*>(target);
    if (!owner) {
      if (auto* component = dynamic_cast<Component*>(target)) owner = component->OwnerOrNull();
    }
    if (owner) {
      for (Component* c : owner->Components()) {
        // The first living component that is of the wanted type or derives from it wins. Its
        // actual type is kept, so methods declared only on the derived type can be named too.
        const TypeInfo* actual = c->IsAlive() ? registry.Find(typeid(*c)) : nullptr;
        if (actual && actual->IsA(*wanted)) {
          type = actual;
          object = dynamic_cast<void*>(c);
          break;
        }
      }
    }
    if (!type) {
      r.problem = Quoted(NameOf(*target)) + " has no " + call.componentType + " component";
      return r;
    }
  }

  r.member = "methodName";
  const std::vector<const MethodInfo*> methods = MethodsOf(*type);
  const MethodInfo* named = type->FindMethod(call.methodName);
  if (!named) {
    std::vector<std::string> names;
    for (const MethodInfo* m : methods) names.push_back(m->name);
    std::string suggestion;
    if (const auto close = Reflection::ClosestNames(call.methodName, names); !close.empty()) {
      suggestion = "; did you mean " + close.front() + "?";
    }
    if (call.componentType.empty()) {
      // The target itself goes by its name; the log says no more when the event fires.
      r.whenFired = Quoted(NameOf(*target)) + " (" + type->FullName() + ") has no method " + Quoted(call.methodName);
      r.problem = r.whenFired + "; " + MethodList(methods) + suggestion;
    } else {
      r.whenFired =
          type->FullName() + " has no callable method " + Quoted(call.methodName) + "; " + MethodList(methods);
      r.problem = r.whenFired + suggestion;
    }
    return r;
  }
  // A method of that name that takes nothing, or exactly what the event carries; the most
  // derived declaration first, as FindMethod looks.
  const MethodInfo* callable = nullptr;
  for (const MethodInfo* m : methods) {
    if (m->name != call.methodName) continue;
    // Parameter types must be identical, with no conversion. The first fit ends the search: if an
    // event carries a float and the derived type has M() while its base has M(float), M() is
    // chosen.
    if (m->parameters.empty() || m->parameters == carried) {
      callable = m;
      break;
    }
  }
  if (!callable) {
    r.problem = type->FullName() + "." + call.methodName + " takes " + named->Signature() + ", and the event " +
                (carried.empty() ? std::string("carries nothing") : "carries " + Signature(carried));
    return r;
  }
  r.member.clear();
  r.method = callable;
  // False for a method without parameters, even when the event carries values.
  r.withArguments = !callable->parameters.empty();
  r.callee = Instance(object, type);
  return r;
}

void EventListBase::CheckCalls(const std::vector<const ValueType*>& carried,
                               std::vector<Reflection::SettingProblem>& problems) const {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Resolved r = Resolve(calls[i], carried);
    if (r.problem.empty()) continue;
    // An unknown method in the third entry, for example, is reported at "calls[2].methodName".
    problems.push_back({"calls[" + std::to_string(i) + "]." + r.member, r.problem + "; the entry will not run"});
  }
}

void EventListBase::ReportSkipped(const Resolved& resolved) {
  // Only a missing method sets `whenFired`; the other failures log `problem`.
  Log::Error("Event list call skipped: " + (resolved.whenFired.empty() ? resolved.problem : resolved.whenFired));
}

void EventCall::Reflect(Reflection::TypeBuilder<EventCall>& t) {
  // Resolve reports these same names in `member`, so renaming a field here means changing them
  // there as well.
  t.Field("target", &EventCall::target);
  t.Field("componentType", &EventCall::componentType);
  t.Field("methodName", &EventCall::methodName);
}

}  // namespace Vorn::Engine
