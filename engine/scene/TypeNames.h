#pragma once
// Type names as authors write them in scene and template files: the full registered name,
// or any dotted tail of it ("MeshRenderer", "Drag.DragAction") that names exactly one
// registered type of the kind the entry wants (a component, an action). A tail that names
// several is refused with the candidates, so a type added later never silently takes over
// a name that content already uses.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Registry.h"

namespace Vorn::Engine {

struct TypeLookup {
  // The type named, or null.
  const Reflection::TypeInfo* type = nullptr;
  // When the name is a tail of several types of the kind: all of them, and `type` is null.
  std::vector<const Reflection::TypeInfo*> candidates;

  // "'Holder' could name A, B; write one of the full names", for an ambiguous name.
  std::string Ambiguity(std::string_view name) const;
};

// `name` among the types of `kind` (every type when `kind` is null) in the global
// registry. A full name of a type of another kind is returned too, so the caller can say
// what is wrong with it.
TypeLookup LookUpType(std::string_view name, const Reflection::TypeInfo* kind);

// The shortest tail of `type`'s full name that LookUpType resolves back to it.
std::string ShortTypeName(const Reflection::TypeInfo& type, const Reflection::TypeInfo* kind);

}  // namespace Vorn::Engine
