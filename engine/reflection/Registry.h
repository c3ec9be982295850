#pragma once
// The type registry that stands in for run-time reflection. Every node type, record and
// engine component describes itself once, in a static Reflect(Builder&) beside its
// declaration: base, the interfaces it implements, menu group, fields in declaration order,
// and callable methods by name. Its full dotted name is its namespaces and class name
// (Vorn::Core::Actions::Delay is "Vorn.Core.Actions.Delay") unless Name() gives another. The builder is TypeBuilder<T>
// or a layer's own builder derived from it, which hangs that layer's attributes on fields and types; the registry keeps
// attributes without knowing what they mean. Modules register explicitly through their
// RegisterAll; a duplicate full name, an unregistered base or interface, or fields
// registered out of declaration order or with an unregistered member between them are
// refused here.

#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflection/ValueType.h"

namespace Vorn::Engine::Reflection {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TypeInfo;

// Something a layer above attaches to a field or a type (a graph marker, an editor hint).
// The registry stores attributes and hands them back by their exact type.
class Attribute {
 public:
  virtual ~Attribute() = default;
};

class AttributeList {
 public:
  // The attribute of exactly type A, or null.
  template <class A>
  const A* Find() const {
    for (const auto& a : _items) {
      // The address compare settles the usual case without comparing names.
      const std::type_info& type = typeid(*a);
      if (&type == &typeid(A) || type == typeid(A)) return static_cast<const A*>(a.get());
    }
    return nullptr;
  }
  template <class A>
  bool Has() const {
    return Find<A>() != nullptr;
  }
  void Add(std::shared_ptr<const Attribute> attribute) { _items.push_back(std::move(attribute)); }
  // Puts `attribute` in place of the one of its exact type, or adds it.
  void Replace(std::shared_ptr<const Attribute> attribute) {
    for (auto& a : _items) {
      if (typeid(*a) == typeid(*attribute)) {
        a = std::move(attribute);
        return;
      }
    }
    Add(std::move(attribute));
  }
  bool Empty() const { return _items.empty(); }

 private:
  std::vector<std::shared_ptr<const Attribute>> _items;
};

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  const TypeInfo* declaringType = nullptr;
  std::function<void*(void*)> address;

  bool isPublic = true;
  bool stored = true;
  bool inspectorReadOnly = false;
  bool hideInInspector = false;
  AttributeList attributes;

  template <class A>
  const A* Attribute() const {
    return attributes.Find<A>();
  }
  template <class A>
  bool Has() const {
    return attributes.Has<A>();
  }

  // Where the member sits in an object of the registering type, for the layout check.
  // Members lent by an unregistered base are not checked.
  std::size_t offset = 0;
  std::size_t size = 0;
  std::size_t align = 1;
  bool ownMember = true;
};

// A method callable by name (inspector event lists): `void M()`, or `void M(A...)` with
// arguments of types the registry describes (`void OnOpenResult(std::int32_t)`).
struct MethodInfo {
  std::string name;
  const TypeInfo* declaringType = nullptr;
  // The parameters' types, in order; empty for a parameterless method.
  std::vector<const ValueType*> parameters;
  // Calls a parameterless method; null for one with parameters.
  void (*invoke)(void* declaringObject) = nullptr;
  // Calls the method with `arguments[i]` pointing at a value of `parameters[i]`'s type.
  void (*invokeWith)(void* declaringObject, const void* const* arguments) = nullptr;

  // "()", "(int)", "(int, string)": the parameters as messages show them.
  std::string Signature() const;
};

class TypeInfo {
 public:
  const std::string& FullName() const { return _fullName; }
  // The class name without its namespace.
  const std::string& ShortName() const { return _shortName; }
  const std::string& Group() const { return _group; }
  const TypeInfo* Base() const { return _base; }
  // The interfaces this type declares it implements (Implements<I>()), in registration
  // order; those of its bases are theirs.
  std::vector<const TypeInfo*> OwnInterfaces() const;
  bool Hidden() const { return _hidden; }
  bool Abstract() const { return _create == nullptr; }
  std::type_index CppType() const { return _cpp; }

  // Own fields, in declaration order.
  const std::vector<FieldInfo>& OwnFields() const { return _fields; }
  const AttributeList& Attributes() const { return _attributes; }
  template <class A>
  const A* Attribute() const {
    return _attributes.Find<A>();
  }
  // Every field, base class first, each class in declaration order.
  const std::vector<const FieldInfo*>& Fields() const { return _allFields; }
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<MethodInfo>& OwnMethods() const { return _methods; }
  // A method of this type or of a base, the most derived declaration first.
  const MethodInfo* FindMethod(std::string_view name) const;

  // This type, a base of it, or an interface that it or a base implements (or a base of
  // that interface).
  bool IsA(const TypeInfo& other) const;
  bool DerivesDirectlyFrom(const TypeInfo& other) const { return _base == &other; }

  // Converts a pointer to an object of exactly this type into a pointer to its `ancestor`
  // part, a base or an implemented interface. Null when IsA(ancestor) is false.
  void* CastTo(void* object, const TypeInfo& ancestor) const;

  // A new object of this type, owned by the caller, as a pointer to its `As` part.
  template <class As>
  std::unique_ptr<As> Create(const TypeInfo& asType) const {
    if (!_create) return nullptr;
    void* raw = _create();
    void* part = CastTo(raw, asType);
    if (!part) {
      _destroy(raw);
      return nullptr;
    }
    return std::unique_ptr<As>(static_cast<As*>(part));
  }
  void* CreateRaw() const { return _create ? _create() : nullptr; }
  void DestroyRaw(void* object) const { _destroy(object); }
  // The C++ object's size and alignment, and making one in memory the caller provides
  // (null for an abstract type); the caller ends its life with its destructor.
  std::size_t Size() const { return _size; }
  std::size_t Alignment() const { return _align; }
  void* ConstructAt(void* memory) const { return _create && _construct ? _construct(memory) : nullptr; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class Registry;

  std::string _fullName;
  std::string _shortName;
  std::string _group;
  const TypeInfo* _base = nullptr;
  std::type_index _baseCpp = typeid(void);
  bool _hidden = false;
  std::type_index _cpp = typeid(void);
  const std::type_info* _typeInfo = nullptr;
  void* (*_create)() = nullptr;
  void* (*_construct)(void*) = nullptr;
  void (*_destroy)(void*) = nullptr;
  void* (*_toBase)(void*) = nullptr;
  struct Implemented {
    std::type_index cpp;
    void* (*toInterface)(void*);
    const TypeInfo* type;  // resolved when the type is registered
  };
  std::vector<Implemented> _interfaces;
  std::vector<FieldInfo> _fields;
  std::vector<MethodInfo> _methods;
  std::vector<const FieldInfo*> _allFields;
  AttributeList _attributes;
  // Members named only for the layout check (run-time state the registry does not describe).
  struct Member {
    std::size_t offset, size, align;
  };
  std::vector<Member> _internal;
  // The C++ object's size and alignment, so the check also sees a member left out after
  // the last registered one.
  std::size_t _size = 0, _align = 1;
};

// A pointer to an object together with its registered type, from which fields are read
// and written. Built from any reference whose dynamic type is registered.
class Instance {
 public:
  Instance() = default;
  Instance(void* object, const TypeInfo* type) : _object(object), _type(type) {}

  template <class T>
  static Instance Of(T& object);

  explicit operator bool() const { return _object && _type; }
  void* Object() const { return _object; }
  const TypeInfo* Type() const { return _type; }

  void* FieldAddress(const FieldInfo& field) const {
    return field.address(_type->CastTo(_object, *field.declaringType));
  }
  template <class F>
  F& Field(const FieldInfo& field) const {
    return *static_cast<F*>(FieldAddress(field));
  }
  // A parameterless method; one that takes arguments throws RegistryError.
  void Call(const MethodInfo& method) const;
  // Calls a method with arguments; their types must be its parameters' (the caller checks).
  // A parameter that is a reference to a class (`void Kill(Killer& by)`) gets the very
  // object passed, which the caller holds as its own, not a copy.
  template <class... A>
  void Call(const MethodInfo& method, const A&... arguments) const {
    const void* pointers[] = {static_cast<const void*>(&arguments)..., nullptr};
    method.invokeWith(_type->CastTo(_object, *method.declaringType), pointers);
  }

 private:
  void* _object = nullptr;
  const TypeInfo* _type = nullptr;
};

template <class T>
class TypeBuilder;

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The registry the running program uses.
  static Registry& Global();

  // Registers T through T::Reflect, with the builder type its parameter names. Throws
  // RegistryError for a duplicate full name or C++ type, an unregistered base, or a
  // field layout that does not match the declaration.
  template <class T>
  const TypeInfo& Add();
  // Registers T through a describing function, for types that cannot hold their own.
  template <class T>
  const TypeInfo& Add(void (*describe)(TypeBuilder<T>&)) {
    return AddWith<T, TypeBuilder<T>>(describe);
  }
  template <class T, template <class> class Builder>
  const TypeInfo& Add(void (*describe)(Builder<T>&)) {
    return AddWith<T, Builder<T>>(describe);
  }

  // Marks a module as registered; false if it already was. RegisterAll functions start with
  // it so that they can be called more than once.
  bool BeginModule(std::string_view module);

  const TypeInfo* Find(std::string_view fullName) const;
  const TypeInfo* Find(std::type_index type) const;
  // The same for a type_info at hand (typeid of an object): found by the type_info's
  // address first, which spares hashing its name, and by the name where the address is
  // not the one registered (a type seen through another shared library).
  const TypeInfo* Find(const std::type_info& type) const {
    if (auto it = _byTypeInfo.find(&type); it != _byTypeInfo.end()) return it->second;
    return Find(std::type_index(type));
  }
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  // Like Find<T>, but throws RegistryError naming the type when it is missing.
  template <class T>
  const TypeInfo& Require() const;
  // Every registered type, in registration order.
  const std::vector<const TypeInfo*>& Types() const { return _order; }
  std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base, bool includeAbstract = false) const;
  // Names close to `name` (same short name, or a small edit distance), for error hints.
  std::vector<std::string> Suggest(std::string_view name, std::size_t max = 3) const;

 private:
  template <class T, class Builder>
  const TypeInfo& AddWith(void (*describe)(Builder&));
  const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
  static void CheckLayout(const TypeInfo& info);

  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::vector<const TypeInfo*> _order;
  std::map<std::string, const TypeInfo*, std::less<>> _byName;
  std::unordered_map<std::type_index, const TypeInfo*> _byCpp;
  std::unordered_map<const std::type_info*, const TypeInfo*> _byTypeInfo;
  std::vector<std::string> _modules;
  std::size_t _longestName = 0;
};

// The registered full name of a C++ type, or its demangled name when it is not registered.
std::string TypeNameOf(std::type_index type);
// The name a type is registered under when its Reflect gives none: its namespaces and class
// name, dotted (Vorn::Core::Actions::Delay is "Vorn.Core.Actions.Delay"). Empty for a type
// whose C++ name is no such path (a template, a class of an unnamed namespace).
std::string DefaultTypeName(std::type_index type);

// The candidates closest to `name` (a small edit distance, case ignored), best first, for
// "did you mean" hints.
std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t max = 1);

namespace Detail {
template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using Class = C;
  using Type = F;
};
// Where a data member sits in its class: with the Itanium C++ ABI a pointer to a data
// member holds the member's byte offset, so no object is needed to find it.
template <class T, class F>
std::size_t OffsetOf(F T::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer is expected to hold an offset");
  return static_cast<std::size_t>(std::bit_cast<std::ptrdiff_t>(member));
}
enum class Bound { AtLeast, Above, AtMost, Below };
// Narrows the range of `field` (see ValueRange.h) by one bound. Throws RegistryError, naming
// `typeName`, when the field holds no numbers.
void NarrowRange(FieldInfo& field, const std::string& typeName, Bound bound, double value);
// The argument of a method callable by name, from the pointer an Instance::Call passes: a
// value or const reference reads it, a reference to a class receives the object itself.
template <class A>
decltype(auto) MethodArgument(const void* argument) {
  using Value = std::remove_cvref_t<A>;
  if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
    static_assert(std::is_class_v<Value>, "a method callable by name takes a number or text by value");
    return *const_cast<Value*>(static_cast<const Value*>(argument));
  } else {
    return *static_cast<const Value*>(argument);
  }
}
// What Method<M>() needs of a member function `void (C::*)(A...)`, const or not.
template <class M>
struct MethodSignature {
  static constexpr bool Callable = false;
};
template <class C, class... A>
struct MethodSignature<void (C::*)(A...)> {
  static constexpr bool Callable = true;
  static constexpr std::size_t Arity = sizeof...(A);
  static std::vector<const ValueType*> Parameters() { return {&ValueTypeOf<std::remove_cvref_t<A>>()...}; }
  template <class T, auto M, std::size_t... I>
  static void Call(void* object, const void* const* arguments, std::index_sequence<I...>) {
    (static_cast<T*>(object)->*M)(MethodArgument<A>(arguments[I])...);
  }
  template <class T, auto M>
  static void Invoke(void* object, const void* const* arguments) {
    Call<T, M>(object, arguments, std::index_sequence_for<A...>{});
  }
};
template <class C, class... A>
struct MethodSignature<void (C::*)(A...) const> : MethodSignature<void (C::*)(A...)> {};
template <class C, class... A>
struct MethodSignature<void (C::*)(A...) noexcept> : MethodSignature<void (C::*)(A...)> {};
template <class C, class... A>
struct MethodSignature<void (C::*)(A...) const noexcept> : MethodSignature<void (C::*)(A...)> {};

template <class Fn>
struct BuilderOfReflect;
template <class B>
struct BuilderOfReflect<void (*)(B&)> {
  using Type = B;
};
}  // namespace Detail

template <class T>
class TypeBuilder {
 public:
  class FieldBuilder {
   public:
    FieldBuilder(TypeBuilder& owner, std::size_t index) : _owner(owner), _index(index) {}
    // Non-public: not a port, not a setting, not stored unless marked Stored().
    FieldBuilder& Private() {
      Get().isPublic = false;
      Get().stored = false;
      return *this;
    }
    FieldBuilder& Stored(bool stored = true) {
      Get().stored = stored;
      return *this;
    }
    FieldBuilder& NotStored() { return Stored(false); }
    FieldBuilder& ReadOnly() {
      Get().inspectorReadOnly = true;
      return *this;
    }
    FieldBuilder& HideInInspector() {
      Get().hideInInspector = true;
      return *this;
    }
    // Attaches an attribute of a layer above.
    FieldBuilder& With(std::shared_ptr<const Attribute> attribute) {
      Get().attributes.Add(std::move(attribute));
      return *this;
    }
    // The values files may set (ValueRange.h): from `min` to `max`, both included.
    FieldBuilder& Range(double min, double max) { return AtLeast(min).AtMost(max); }
    FieldBuilder& AtLeast(double min) { return Narrow(Detail::Bound::AtLeast, min); }
    FieldBuilder& Above(double min) { return Narrow(Detail::Bound::Above, min); }
    FieldBuilder& AtMost(double max) { return Narrow(Detail::Bound::AtMost, max); }
    FieldBuilder& Below(double max) { return Narrow(Detail::Bound::Below, max); }
    FieldInfo& Info() { return Get(); }

   private:
    FieldInfo& Get() { return _owner._info->_fields[_index]; }
    FieldBuilder& Narrow(Detail::Bound bound, double value) {
      Detail::NarrowRange(Get(), _owner._info->FullName(), bound, value);
      return *this;
    }
    TypeBuilder& _owner;
    std::size_t _index;
  };

  explicit TypeBuilder(TypeInfo& info) : _info(&info) {}

  // The name stored in files and shown by tools, where it is not the namespaces and class
  // name (DefaultTypeName): a template's, or a name spelled otherwise than the class.
  TypeBuilder& Name(std::string fullName) {
    _info->_fullName = std::move(fullName);
    return *this;
  }
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>: B must be a base class of T");
    _info->_baseCpp = typeid(B);
    _info->_toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
  }
  // An interface (a registered type, usually without fields) that T implements: the
  // run-time lookups by type (IsA, CastTo, and what is built on them) find T through it.
  template <class I>
  TypeBuilder& Implements() {
    static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, T>, "Implements<I>: I must be a base class of T");
    _info->_interfaces.push_back(
        {typeid(I), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }, nullptr});
    return *this;
  }
  TypeBuilder& Group(std::string group) {
    _info->_group = std::move(group);
    return *this;
  }
  TypeBuilder& Hidden() {
    _info->_hidden = true;
    return *this;
  }
  // A base that only its derived types make concrete: nothing creates it from data, even
  // where C++ could construct it.
  TypeBuilder& Abstract() {
    _info->_create = nullptr;
    return *this;
  }
  TypeBuilder& With(std::shared_ptr<const Attribute> attribute) {
    _info->_attributes.Add(std::move(attribute));
    return *this;
  }

  // A field, registered in declaration order. `member` may also be a member of a base that
  // is not registered on its own (a template base lends its members to the class).
  template <class C, class F>
  FieldBuilder Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of the registered class");
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<F>();
    const auto own = static_cast<F T::*>(member);
    field.address = AddressOf(own);
    field.offset = Detail::OffsetOf(own);
    field.size = sizeof(F);
    field.align = alignof(F);
    field.ownMember = std::is_same_v<C, T>;
    _info->_fields.push_back(std::move(field));
    return FieldBuilder(*this, _info->_fields.size() - 1);
  }

  // A field held out of line (in a record the object points to): `access` gives its place
  // in an object of T. Not a member, so the layout check does not see it.
  template <class F>
  FieldBuilder Field(std::string name, F& (*access)(T&)) {
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<F>();
    field.address = [access](void* p) -> void* { return &access(*static_cast<T*>(p)); };
    field.size = sizeof(F);
    field.align = alignof(F);
    field.ownMember = false;
    _info->_fields.push_back(std::move(field));
    return FieldBuilder(*this, _info->_fields.size() - 1);
  }

  // Run-time state declared among the registered fields that the registry is not to
  // describe; naming it tells the layout check that leaving it out is meant.
  template <class F>
  TypeBuilder& Internal(F T::*member) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): F may itself be a pointer.
    _info->_internal.push_back({Detail::OffsetOf(member), sizeof(F), alignof(F)});
    return *this;
  }
  // Names every member from `member` to the end of the type as run-time state: for types
  // that keep a block of working members after their registered fields (caches, handles
  // of a library's objects). A field registered inside that block is an error.
  template <class F>
  TypeBuilder& InternalFrom(F T::*member) {
    const std::size_t offset = Detail::OffsetOf(member);
    _info->_internal.push_back({offset, _info->_size - offset, alignof(F)});
    return *this;
  }

  // A method without result, callable by name (inspector event lists): parameterless, or
  // taking arguments of types the registry describes (an event list that carries an
  // std::int32_t passes it to `void M(std::int32_t)`), or references to objects (one that
  // carries a Killer& passes it to `void M(Killer&)`).
  template <auto M>
  TypeBuilder& Method(std::string name) {
    using Signature = Detail::MethodSignature<decltype(M)>;
    static_assert(Signature::Callable, "Method<&T::M>: M is a member function of T returning void");
    MethodInfo method;
    method.name = std::move(name);
    method.parameters = Signature::Parameters();
    if constexpr (Signature::Arity == 0) method.invoke = [](void* p) { (static_cast<T*>(p)->*M)(); };
    method.invokeWith = &Signature::template Invoke<T, M>;
    _info->_methods.push_back(std::move(method));
    return *this;
  }

  TypeInfo& Info() { return *_info; }

 private:
  template <class F>
  static std::function<void*(void*)> AddressOf(F T::*member) {
    return [member](void* p) -> void* { return &(static_cast<T*>(p)->*member); };
  }

  TypeInfo* _info;
};

}  // namespace Vorn::Engine::Reflection

namespace Vorn::Engine::Reflection {

template <class T>
Instance Instance::Of(T& object) {
  const TypeInfo* type = Registry::Global().Find(typeid(object));
  if constexpr (std::is_polymorphic_v<T>) {
    return Instance(dynamic_cast<void*>(&object), type);
  } else {
    return Instance(static_cast<void*>(&object), type);
  }
}

template <class T>
const TypeInfo& Registry::Add() {
  using Builder = typename Detail::BuilderOfReflect<decltype(&T::Reflect)>::Type;
  static_assert(std::is_base_of_v<TypeBuilder<T>, Builder>, "Reflect takes a builder derived from TypeBuilder<T>");
  return AddWith<T, Builder>(&T::Reflect);
}

template <class T, class Builder>
const TypeInfo& Registry::AddWith(void (*describe)(Builder&)) {
  auto info = std::make_unique<TypeInfo>();
  info->_cpp = typeid(T);
  info->_typeInfo = &typeid(T);
  info->_size = sizeof(T);
  info->_align = alignof(T);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info->_create = []() -> void* { return new T(); };
    info->_construct = [](void* memory) -> void* { return ::new (memory) T(); };
  }
  info->_destroy = [](void* p) { delete static_cast<T*>(p); };
  Builder builder(*info);
  describe(builder);
  for (auto& field : info->_fields) field.declaringType = info.get();
  for (auto& method : info->_methods) method.declaringType = info.get();
  return Insert(std::move(info));
}

template <class T>
const TypeInfo& Registry::Require() const {
  if (const TypeInfo* t = Find<T>()) return *t;
  throw RegistryError("Type " + TypeNameOf(typeid(T)) + " is not registered");
}

}  // namespace Vorn::Engine::Reflection
