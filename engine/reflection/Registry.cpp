/*
 * Keeps the process-wide table of self-described C++ types and answers lookups, casts, name hints
 * and error texts from it. A described type enters through Registry::Insert, which settles its
 * names, resolves its base and interfaces against types already present, builds the flattened
 * field list, checks the member layout and only then adds it to the indexes. Bases and interfaces
 * must therefore be registered before the types that use them. After that a TypeInfo is found by
 * full name or C++ type, and its base and interface links carry IsA, FindMethod and CastTo, on
 * which Instance calls rest. A registration that breaks a rule throws RegistryError.
 */
#include "engine/reflection/Registry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <cxxabi.h>

#include "engine/reflection/SettingsCheck.h"
#include "engine/reflection/ValueRange.h"

namespace Vorn::Engine::Reflection {

std::string_view ToString(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Int32: return "int";
    case ValueKind::Int64: return "long";
    case ValueKind::Float: return "float";
    case ValueKind::Double: return "double";
    case ValueKind::String:
    case ValueKind::Identifier: return "string";
    case ValueKind::NullableString: return "string?";
    case ValueKind::Enum: return "enum";
    case ValueKind::Vec2: return "Vec2";
    case ValueKind::Vec3: return "Vec3";
    case ValueKind::Vec4: return "Vec4";
    case ValueKind::Quat: return "Quat";
    case ValueKind::Color: return "Color";
    case ValueKind::Record: return "record";
    case ValueKind::RecordPointer: return "record pointer";
    case ValueKind::ObjectRef: return "object reference";
    case ValueKind::List: return "list";
    case ValueKind::Opaque: return "opaque";
  }
  // Reached only by a value outside the enumerators above. With no default case, a compiler that
  // checks switches over enums can point out a kind added without a name.
  return "?";
}

// Built from the registry at the time of the call, so a record reads as its full dotted name once
// registered and as its demangled C++ name before that. Lists recurse: a list of lists of Int32
// gives "list<list<int>>", and a list without an element type gives "list<?>".
std::string ValueType::Name() const {
  switch (kind) {
    case ValueKind::Record:
    case ValueKind::RecordPointer:
    case ValueKind::ObjectRef: return TypeNameOf(target);
    case ValueKind::Enum:
    case ValueKind::Opaque: return TypeNameOf(cpp);
    case ValueKind::List: return "list<" + (element ? element->Name() : std::string("?")) + ">";
    default: return std::string(ToString(kind));
  }
}

namespace {

std::string Demangled(std::type_index type) {
  int status = 0;
  // With a null buffer __cxa_demangle allocates the result with malloc, hence the std::free below,
  // which also accepts the null left by a failure. On failure the mangled name is used.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace

const TypeInfo* TargetTypeOf(const ValueType& type) {
  // Keyed by the descriptor's address, so an entry holds only as long as that descriptor stays
  // alive and keeps its target. Each thread has its own map, which needs no lock.
  thread_local std::unordered_map<const ValueType*, const TypeInfo*> known;
  if (auto it = known.find(&type); it != known.end()) return it->second;
  const TypeInfo* info = Registry::Global().Find(type.target);
  // Only a hit is remembered. A target asked for before its registration is looked up again next
  // time instead of staying null for good.
  if (info) known.emplace(&type, info);
  return info;
}

std::string TypeNameOf(std::type_index type) {
  if (const TypeInfo* info = Registry::Global().Find(type)) return info->FullName();
  return Demangled(type);
}

// Works on the demangled text: "A::B" becomes "A.B", while a character such as '<', '(' or a space
// makes the whole result empty. Insert takes the empty result as a demand for an explicit Name().
std::string DefaultTypeName(std::type_index type) {
  const std::string cpp = Demangled(type);
  std::string name;
  for (std::size_t i = 0; i < cpp.size(); ++i) {
    const char c = cpp[i];
    if (c == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
      name += '.';
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      name += c;
    } else {
      // A template, or a class of an unnamed namespace or of a function.
      return "";
    }
  }
  return name;
}

// --- ranges ------------------------------------------------------------------------

namespace {

std::string NumberText(double value) {
  // Whole numbers print without decimals, so 5.0 reads "5". The 1e15 limit keeps the cast within
  // long long and sends infinities to to_chars, which writes the shortest text that reads back as
  // the same double.
  if (std::floor(value) == value && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// Vectors count as numeric, but Quat and Color do not, nor do Bool and Enum, so a bound on one of
// those is refused by NarrowRange.
bool Numeric(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Float:
    case ValueKind::Double:
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4: return true;
    default: return false;
  }
}

}  // namespace

// An infinite bound counts as absent. Both ends included gives "from 0 to 1"; with 0 excluded the
// same range reads "more than 0 and at most 1"; a lone lower bound gives "0 or more".
std::string ValueRange::Text() const {
  const bool low = std::isfinite(min);
  const bool high = std::isfinite(max);
  if (low && high && minIncluded && maxIncluded) return "from " + NumberText(min) + " to " + NumberText(max);
  const std::string lower = low ? (minIncluded ? NumberText(min) + " or more" : "more than " + NumberText(min)) : "";
  const std::string upper = high ? (maxIncluded ? "at most " : "less than ") + NumberText(max) : "";
  if (lower.empty()) return upper.empty() ? "any number" : upper;
  return upper.empty() ? lower : lower + " and " + upper;
}

bool CanHaveRange(const ValueType& type) {
  // A list is judged by its innermost element, so a list of lists of floats qualifies; one without
  // an element type does not.
  if (type.kind == ValueKind::List) return type.element && CanHaveRange(*type.element);
  return Numeric(type.kind);
}

void Detail::NarrowRange(FieldInfo& field, const std::string& typeName, Bound bound, double value) {
  if (!CanHaveRange(*field.type)) {
    throw RegistryError("Type " + typeName + ": field '" + field.name + "' holds " + field.type->Name() +
                        ", which has no range of numbers");
  }
  ValueRange range;
  // Starts from the range set so far, so each call changes one side and keeps the other: Range(0,
  // 1) arrives as AtLeast(0), then AtMost(1). A second bound on the same side takes the place of
  // the first.
  if (const auto* existing = field.attributes.Find<ValueRange>()) range = *existing;
  switch (bound) {
    case Bound::AtLeast:
    case Bound::Above:
      range.min = value;
      range.minIncluded = bound == Bound::AtLeast;
      break;
    case Bound::AtMost:
    case Bound::Below:
      range.max = value;
      range.maxIncluded = bound == Bound::AtMost;
      break;
  }
  // Equal ends leave exactly one number, and only if both are included: AtLeast(5) with AtMost(5)
  // passes, AtLeast(5) with Below(5) throws.
  if (range.min > range.max || (range.min == range.max && !(range.minIncluded && range.maxIncluded))) {
    throw RegistryError("Type " + typeName + ": field '" + field.name + "' has a range that holds no number");
  }
  // Stored attributes are shared and const, so a changed copy replaces the old one. Replace keeps
  // a single ValueRange per field, which matters because Find returns the first match.
  field.attributes.Replace(std::make_shared<const ValueRange>(range));
}

std::string MethodInfo::Signature() const {
  std::string out = "(";
  for (std::size_t i = 0; i < parameters.size(); ++i) out += (i ? ", " : "") + parameters[i]->Name();
  return out + ")";
}

// --- TypeInfo ------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  // The flattened list from Insert already holds the base fields, so no walk up the bases is
  // needed. Insert refuses repeated names, so the first match is the only one.
  for (const FieldInfo* f : _allFields) {
    if (f->name == name) return f;
  }
  return nullptr;
}

void Instance::Call(const MethodInfo& method) const {
  if (!method.invoke) {
    throw RegistryError("Method " + method.declaringType->FullName() + "." + method.name + " takes " +
                        method.Signature() + " and was called without arguments");
  }
  // The method's thunk casts its void* straight to the declaring class. A method inherited from a
  // base therefore needs the pointer moved to that base's part first, as the two addresses can
  // differ.
  method.invoke(_type->CastTo(_object, *method.declaringType));
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  // Unlike fields, methods may repeat a base's name, and starting at this type lets the derived
  // one win. Within one type the first registered wins.
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const MethodInfo& m : t->_methods) {
      if (m.name == name) return &m;
    }
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeInfo::OwnInterfaces() const {
  std::vector<const TypeInfo*> out;
  for (const Implemented& i : _interfaces) out.push_back(i.type);
  return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (t == &other) return true;
  }
  // Interfaces only after the base chain: most questions are about bases.
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const Implemented& i : t->_interfaces) {
      // The recursion also accepts bases of the interface and interfaces it implements itself. The
      // type link is filled in by Insert, so this works on registered types.
      if (i.type->IsA(other)) return true;
    }
  }
  return false;
}

void* TypeInfo::CastTo(void* object, const TypeInfo& ancestor) const {
  // The base chain first, without looking at interfaces: field access takes this path.
  void* part = object;
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (t == &ancestor) return part;
    // The root has no _toBase function to call, so the walk must stop before the conversion below.
    if (!t->_base) break;
    part = t->_toBase(part);
  }
  // Starts again from the whole object, because each toInterface function expects a pointer to the
  // part of the class that declared the interface. The pointer and t must move up together.
  part = object;
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const Implemented& i : t->_interfaces) {
      // IsA is asked first so that the cast is made only through an interface that leads to the
      // ancestor; the recursion then finishes the conversion from there.
      if (i.type->IsA(ancestor)) return i.type->CastTo(i.toInterface(part), ancestor);
    }
    if (!t->_base) break;
    part = t->_toBase(part);
  }
  return nullptr;
}

// --- Registry ------------------------------------------------------------------------

namespace {

std::size_t AlignUp(std::size_t value, std::size_t align) {
  // Rounds up by integer division: 13 with alignment 8 gives 20 / 8 * 8 = 16, and 16 stays 16. The
  // alignment must not be zero.
  return (value + align - 1) / align * align;
}

}  // namespace

// Fields come in declaration order and nothing unregistered sits between two of them, so
// a member added to a class without a line in its Reflect, or a line in the wrong place,
// is found when the program starts rather than by a stored form that silently lacks it.
void Registry::CheckLayout(const TypeInfo& info) {
  struct Entry {
    std::size_t offset, size, align;
    const FieldInfo* field;  // null for a member named with Internal()
  };
  std::vector<Entry> members;
  const FieldInfo* previous = nullptr;
  for (const FieldInfo& f : info._fields) {
    // Fields reached through an accessor or lent by an unregistered base have no place among this
    // class's own members, so they take no part in the check.
    if (!f.ownMember) continue;
    // An equal offset is refused too, which catches the same member registered twice.
    if (previous && f.offset <= previous->offset) {
      throw RegistryError("Type " + info._fullName + ": field '" + f.name + "' is registered after '" + previous->name +
                          "' but declared before it; register fields in declaration order");
    }
    previous = &f;
    members.push_back({f.offset, f.size, f.align, &f});
  }
  // Internal members may be named in any order; the sort below puts them among the fields by
  // offset.
  for (const TypeInfo::Member& m : info._internal) members.push_back({m.offset, m.size, m.align, nullptr});
  std::sort(members.begin(), members.end(), [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  for (std::size_t i = 1; i < members.size(); ++i) {
    const Entry& a = members[i - 1];
    const Entry& b = members[i];
    // This is also what refuses a field inside an InternalFrom block, since that block reaches to
    // the end of the object.
    if (b.offset < a.offset + a.size) {
      throw RegistryError("Type " + info._fullName + ": field '" + (b.field ? b.field->name : "?") +
                          "' overlaps the member before it");
    }
    // Padding explains a gap only up to the next member's alignment. After a char at offset 0 an
    // int belongs at AlignUp(1, 4) = 4; found at 8, it leaves room for a member nobody named.
    if (b.offset > AlignUp(a.offset + a.size, b.align)) {
      const std::string after = a.field ? "'" + a.field->name + "'" : "an internal member";
      const std::string before = b.field ? "'" + b.field->name + "'" : "an internal member";
      throw RegistryError("Type " + info._fullName + ": a member declared between " + after + " and " + before +
                          " is not registered; register it (Private() for run-time state) or name it with "
                          "Internal()");
    }
  }
  // Bases come before own members, so what follows the last own member up to the object's
  // end, beyond its padding, can only be a member left out.
  if (!members.empty() && info._size > AlignUp(members.back().offset + members.back().size, info._align)) {
    const Entry& last = members.back();
    const std::string after = last.field ? "'" + last.field->name + "'" : "an internal member";
    throw RegistryError("Type " + info._fullName + ": a member declared after " + after +
                        " is not registered; register it (Private() for run-time state) or name it with Internal()");
  }
}

Registry& Registry::Global() {
  // Built on first use, so code that registers or looks up types during static initialization
  // finds it ready.
  static Registry registry;
  return registry;
}

bool Registry::BeginModule(std::string_view module) {
  if (std::find(_modules.begin(), _modules.end(), module) != _modules.end()) return false;
  _modules.emplace_back(module);
  return true;
}

// Every check comes before the first change to the registry, so a refused type leaves no trace in
// the indexes and is destroyed with its unique_ptr.
const TypeInfo& Registry::Insert(std::unique_ptr<TypeInfo> info) {
  if (info->_fullName.empty()) {
    info->_fullName = DefaultTypeName(info->_cpp);
    if (info->_fullName.empty()) {
      throw RegistryError("Type " + Demangled(info->_cpp) +
                          " is registered without a full name, and its C++ name makes none (a template, or a "
                          "class of an unnamed namespace or of a function); give it one with Name()");
    }
  }
  const std::string& name = info->_fullName;
  if (_byName.count(name)) throw RegistryError("Type " + name + " is registered twice");
  if (_byCpp.count(info->_cpp)) {
    throw RegistryError("Type " + name + ": its C++ type is already registered as " +
                        _byCpp.at(info->_cpp)->FullName());
  }
  const auto dot = name.rfind('.');
  info->_shortName = dot == std::string::npos ? name : name.substr(dot + 1);

  // typeid(void) is the initial value of _baseCpp and means that no Base was declared. As only
  // registered types can be found here, the base's own links and field list are already complete.
  if (info->_baseCpp != std::type_index(typeid(void))) {
    auto it = _byCpp.find(info->_baseCpp);
    if (it == _byCpp.end()) {
      throw RegistryError("Type " + name + ": its base " + TypeNameOf(info->_baseCpp) + " must be registered first");
    }
    info->_base = it->second;
  }

  for (auto& implemented : info->_interfaces) {
    auto it = _byCpp.find(implemented.cpp);
    if (it == _byCpp.end()) {
      throw RegistryError("Type " + name + ": its interface " + TypeNameOf(implemented.cpp) +
                          " must be registered first");
    }
    for (const auto& other : info->_interfaces) {
      // Entries not resolved yet still have a null type, so a repeated interface is noticed when
      // its second entry is reached.
      if (&other != &implemented && other.type == it->second) {
        throw RegistryError("Type " + name + ": interface " + it->second->FullName() + " is declared twice");
      }
    }
    implemented.type = it->second;
  }

  // Fields: base first, then own in declaration order. A field may not hide a base field.
  if (info->_base) info->_allFields = info->_base->_allFields;
  for (const FieldInfo& f : info->_fields) {
    // The list grows as the own fields are added, so this catches two own fields of one name as
    // well as a clash with a base.
    for (const FieldInfo* existing : info->_allFields) {
      if (existing->name == f.name) {
        throw RegistryError("Type " + name + ": field '" + f.name + "' is already declared by " +
                            existing->declaringType->FullName());
      }
    }
    // These pointers go into _fields, which must not grow or be reordered from here on. Moving the
    // unique_ptr below leaves the TypeInfo, and so the fields, in place.
    info->_allFields.push_back(&f);
  }
  CheckLayout(*info);
  const TypeInfo* raw = info.get();
  _types.push_back(std::move(info));
  _order.push_back(raw);
  _byName.emplace(raw->_fullName, raw);
  _byCpp.emplace(raw->_cpp, raw);
  if (raw->_typeInfo) _byTypeInfo.emplace(raw->_typeInfo, raw);
  _longestName = std::max(_longestName, raw->_fullName.size());
  return *raw;
}

const TypeInfo* Registry::Find(std::string_view fullName) const {
  // The map's std::less<> comparator allows the search by string_view without building a
  // std::string.
  auto it = _byName.find(fullName);
  return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = _byCpp.find(type);
  return it == _byCpp.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::DerivedFrom(const TypeInfo& base, bool includeAbstract) const {
  std::vector<const TypeInfo*> out;
  for (const TypeInfo* t : _order) {
    // IsA also covers interfaces, so passing an interface yields the types that implement it.
    // Abstract() means there is no creating function, so types that cannot be default-constructed
    // are left out as well unless includeAbstract is set.
    if (t != &base && t->IsA(base) && (includeAbstract || !t->Abstract())) out.push_back(t);
  }
  return out;
}

namespace {
std::size_t EditDistance(std::string_view a, std::string_view b, bool ignoreCase = false) {
  const auto same = [ignoreCase](char x, char y) {
    if (!ignoreCase) return x == y;
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  // Levenshtein distance kept in a single row: after round i, row[j] is the number of edits
  // between the first i characters of a and the first j of b. "cat" and "cut" are 1 apart.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's value for j - 1, which the row has already overwritten when the
    // substitution cost needs it.
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}
}  // namespace

std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t max) {
  // A third of the name may be wrong, so "fontSise" finds fontSize and "x" finds nothing far.
  const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const auto& candidate : candidates) {
    // The difference in length is the least possible distance, so hopeless candidates skip the
    // costly comparison. The larger size comes first because the sizes are unsigned and would wrap
    // below zero.
    const std::size_t apart =
        candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    if (apart > limit) continue;
    const std::size_t d = EditDistance(name, candidate, true);
    if (d <= limit) scored.emplace_back(d, candidate);
  }
  // Stable, so candidates at equal distance keep the caller's order.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < scored.size() && i < max; ++i) out.push_back(scored[i].second);
  return out;
}

std::vector<std::string> Registry::Suggest(std::string_view name, std::size_t max) const {
  // A name far longer than any registered one is no typo of one; measuring it would cost
  // its length times every name's.
  if (name.size() > _longestName + 8) return {};
  const auto dot = name.rfind('.');
  const std::string_view shortName = dot == std::string_view::npos ? name : name.substr(dot + 1);
  std::vector<std::pair<std::size_t, std::string>> scored;
  const auto apart = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
  for (const TypeInfo* t : _order) {
    // Lengths that differ by more than the allowed distance cannot be within it.
    const bool fullPossible = apart(name.size(), t->FullName().size()) <= std::max<std::size_t>(3, name.size() / 5);
    const bool barePossible =
        apart(shortName.size(), t->ShortName().size()) <= std::max<std::size_t>(1, shortName.size() / 4);
    // Skipping here loses no match: an identical short name has equal length and so always passes
    // the bare test.
    if (!fullPossible && !barePossible) continue;
    // A typo may sit in a full name or in a bare class name; each is measured against its
    // own kind so a short name is not penalised for the namespace it left out.
    const std::size_t full = EditDistance(name, t->FullName());
    const std::size_t bare = EditDistance(shortName, t->ShortName());
    const bool fullClose = full <= std::max<std::size_t>(3, name.size() / 5);
    const bool bareClose = bare <= std::max<std::size_t>(1, shortName.size() / 4);
    // An exact short name scores 0 however far the full names are apart, so "Delay" puts
    // "Vorn.Core.Actions.Delay" in front. Otherwise the smaller distance counts. Case matters
    // here, unlike in ClosestNames.
    if (bare == 0 || fullClose || bareClose) scored.emplace_back(bare == 0 ? 0 : std::min(full, bare), t->FullName());
  }
  // Pairs compare by distance and then by name, so ties come out alphabetically whatever the order
  // of registration.
  std::sort(scored.begin(), scored.end());
  std::vector<std::string> out;
  for (std::size_t i = 0; i < scored.size() && i < max; ++i) out.push_back(scored[i].second);
  return out;
}

}  // namespace Vorn::Engine::Reflection
