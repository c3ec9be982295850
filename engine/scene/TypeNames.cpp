/*
 * Resolves a written type name to a registered type, and finds a short name that resolves back.
 * LookUpType asks the registry for the full name, then an index of dotted tails narrowed to the
 * wanted kind; ShortTypeName tests its tails through LookUpType, so the two agree. The index is
 * rebuilt in place, so iterators into it last only until then.
 */
#include "engine/scene/TypeNames.h"

#include <map>

namespace Vorn::Engine {

using Reflection::Registry;
using Reflection::TypeInfo;

namespace {

// Every dotted tail of every registered name, to the types it ends. Types are only ever
// added, so the index is rebuilt when the registry has grown.
const std::multimap<std::string, const TypeInfo*, std::less<>>& Tails() {
  static std::multimap<std::string, const TypeInfo*, std::less<>> tails;
  static std::size_t indexed = 0;
  const auto& types = Registry::Global().Types();
  if (indexed != types.size()) {
    tails.clear();
    for (const TypeInfo* type : types) {
      const std::string& name = type->FullName();
      // For "A.B.C" this files "B.C" and "C"; the full name is left to the registry's Find.
      for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        tails.emplace(name.substr(dot + 1), type);
      }
    }
    indexed = types.size();
  }
  return tails;
}

}  // namespace

std::string TypeLookup::Ambiguity(std::string_view name) const {
  std::string names;
  for (const TypeInfo* t : candidates) names += (names.empty() ? "" : ", ") + t->FullName();
  return "'" + std::string(name) + "' could name " + names + "; write one of the full names";
}

TypeLookup LookUpType(std::string_view name, const TypeInfo* kind) {
  TypeLookup out;
  const TypeInfo* exact = Registry::Global().Find(name);
  if (exact && (!kind || exact->IsA(*kind))) {
    out.type = exact;
    return out;
  }
  const auto [first, last] = Tails().equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (!kind || it->second->IsA(*kind)) out.candidates.push_back(it->second);
  }
  if (out.candidates.size() == 1) {
    out.type = out.candidates.front();
    out.candidates.clear();
  } else if (out.candidates.empty()) {
    // Here exact is either null or a type the kind check above turned down.
    out.type = exact;
  }
  return out;
}

std::string ShortTypeName(const TypeInfo& type, const TypeInfo* kind) {
  const std::string& name = type.FullName();
  // Tries the shortest tail first: for "A.B.C" that is "C", then "B.C".
  for (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
    std::string tail = name.substr(dot + 1);
    if (LookUpType(tail, kind).type == &type) return tail;
  }
  return name;
}

}  // namespace Vorn::Engine
