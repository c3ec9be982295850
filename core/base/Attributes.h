#pragma once
// The graph markers, kept on the type registry's field and type records. Node types get
// them from NodeBuilder (the port, parameter and injection forms), never by hand; wiring,
// the lookups and the tools read them.

#include <string>

#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base::Attributes {

using Engine::Reflection::Attribute;

// An input port bound to a parameterless method of its node: `invoke` calls the method on
// a pointer to the class that registered the port.
struct BindInputPortAttribute final : Attribute {
  void (*invoke)(void* registeringObject) = nullptr;
};

// A field of an action that wiring fills with a node or engine component of the entity.
// `name` tells the field its own name, for its "… is not set" error.
struct InjectComponentAttribute final : Attribute {
  void (*name)(void* field, const std::string* fieldName) = nullptr;
};

struct ActionParameterAttribute final : Attribute {};
// An extra event port of a node (no run-time effect).
struct EventPortAttribute final : Attribute {};
// An extra input port of a node (no run-time effect).
struct WarningPortAttribute final : Attribute {};
// An output port of an action that fires after the action's Execute has returned (from a
// routine it started), so a chain through it does not lead straight back into the action.
struct LaterPortAttribute final : Attribute {};
// A component field whose declared type is an interface: stored through the component's
// interface tables rather than under its own name.
struct InterfaceFieldAttribute final : Attribute {};

// On every concrete action type: runs Execute's bound method with the concrete type known,
// so the action's own Action() is called directly.
struct ExecuteThunkAttribute final : Attribute {
  void (*execute)(void* action) = nullptr;
};

}  // namespace Vorn::Core::Base::Attributes
