#pragma once
// The type registry that stands in for run-time reflection. Every node type, record and
// engine component describes itself once, in a static Reflect(TypeBuilder<T>&) beside its
// declaration: full dotted name, base, menu group, fields in declaration order with their
// markers, and callable methods by name. Modules register explicitly through their
// RegisterAll; a duplicate full name or a bound method the type lacks is refused here.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflection/ValueType.h"

namespace Vorn::Engine::Reflection {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TypeInfo;

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  const TypeInfo* declaringType = nullptr;
  std::function<void*(void*)> address;

  bool isPublic = true;
  bool stored = true;
  // Markers.
  std::string bindMethod;  // BindInputPortAttribute's BindedMethodName; empty when unmarked
  bool inject = false;     // InjectComponentAttribute
  bool actionParameter = false;
  bool eventPort = false;
  bool warningPort = false;
  bool inspectorReadOnly = false;
  bool hideInInspector = false;
  bool interfaceField = false;  // declared type is an interface (stored by the component's interface tables)

  bool IsBound() const { return !bindMethod.empty(); }
};

struct MethodInfo {
  std::string name;
  const TypeInfo* declaringType = nullptr;
  void (*invoke)(void* declaringObject) = nullptr;
};

class TypeInfo {
 public:
  const std::string& FullName() const { return _fullName; }
  // The class name without its namespace.
  const std::string& ShortName() const { return _shortName; }
  const std::string& Group() const { return _group; }
  const TypeInfo* Base() const { return _base; }
  bool Hidden() const { return _hidden; }
  bool Abstract() const { return _create == nullptr; }
  std::type_index CppType() const { return _cpp; }

  // Own fields, in declaration order.
  const std::vector<FieldInfo>& OwnFields() const { return _fields; }
  // Every field, base class first, each class in declaration order.
  const std::vector<const FieldInfo*>& Fields() const { return _allFields; }
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<MethodInfo>& OwnMethods() const { return _methods; }
  // A method of this type or of a base, the most derived declaration first.
  const MethodInfo* FindMethod(std::string_view name) const;

  bool IsA(const TypeInfo& other) const;
  bool DerivesDirectlyFrom(const TypeInfo& other) const { return _base == &other; }

  // Converts a pointer to an object of exactly this type into a pointer to its `ancestor`
  // part. Null when `ancestor` is not this type or a base of it.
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
  void* (*_create)() = nullptr;
  void (*_destroy)(void*) = nullptr;
  void* (*_toBase)(void*) = nullptr;
  std::vector<FieldInfo> _fields;
  std::vector<MethodInfo> _methods;
  std::vector<const FieldInfo*> _allFields;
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
  void Call(const MethodInfo& method) const { method.invoke(_type->CastTo(_object, *method.declaringType)); }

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

  // Registers T through T::Reflect. Throws RegistryError for a duplicate full name or
  // C++ type, an unregistered base, or a bound method the type lacks.
  template <class T>
  const TypeInfo& Add();
  // Registers T through a describing function, for types that cannot hold their own.
  template <class T>
  const TypeInfo& Add(void (*describe)(TypeBuilder<T>&));

  // Marks a module as registered; false if it already was. RegisterAll functions start with
  // it so that they can be called more than once.
  bool BeginModule(std::string_view module);

  const TypeInfo* Find(std::string_view fullName) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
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
  const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);

  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::vector<const TypeInfo*> _order;
  std::map<std::string, const TypeInfo*, std::less<>> _byName;
  std::unordered_map<std::type_index, const TypeInfo*> _byCpp;
  std::vector<std::string> _modules;
};

// The registered full name of a C++ type, or its demangled name when it is not registered.
std::string TypeNameOf(std::type_index type);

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
    FieldBuilder& BindInputPort(std::string methodName) {
      Get().bindMethod = std::move(methodName);
      return *this;
    }
    FieldBuilder& Inject() {
      Get().inject = true;
      return *this;
    }
    FieldBuilder& ActionParameter() {
      Get().actionParameter = true;
      return *this;
    }
    FieldBuilder& EventPort() {
      Get().eventPort = true;
      return *this;
    }
    FieldBuilder& WarningPort() {
      Get().warningPort = true;
      return *this;
    }
    FieldBuilder& ReadOnly() {
      Get().inspectorReadOnly = true;
      return *this;
    }
    FieldBuilder& HideInInspector() {
      Get().hideInInspector = true;
      return *this;
    }
    FieldBuilder& Interface() {
      Get().interfaceField = true;
      return *this;
    }
    // Continue with the type.
    template <class C, class F>
    FieldBuilder Field(std::string name, F C::*member) {
      return _owner.Field(std::move(name), member);
    }
    template <auto M>
    TypeBuilder& Method(std::string name) {
      return _owner.template Method<M>(std::move(name));
    }

   private:
    FieldInfo& Get() { return _owner._info->_fields[_index]; }
    TypeBuilder& _owner;
    std::size_t _index;
  };

  explicit TypeBuilder(TypeInfo& info) : _info(&info) {}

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
  TypeBuilder& Group(std::string group) {
    _info->_group = std::move(group);
    return *this;
  }
  TypeBuilder& Hidden() {
    _info->_hidden = true;
    return *this;
  }

  template <class C, class F>
  FieldBuilder Field(std::string name, F C::*member) {
    // Fields belong to the class that declares them; a base that is not registered on its
    // own (a template base) may lend its members to the registered class.
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of the registered class");
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<F>();
    field.address = AddressOf(static_cast<F T::*>(member));
    _info->_fields.push_back(std::move(field));
    return FieldBuilder(*this, _info->_fields.size() - 1);
  }

  // A parameterless method without result, callable by name (bound input ports).
  template <auto M>
  TypeBuilder& Method(std::string name) {
    MethodInfo method;
    method.name = std::move(name);
    method.invoke = [](void* p) { (static_cast<T*>(p)->*M)(); };
    _info->_methods.push_back(std::move(method));
    return *this;
  }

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
  return Add<T>(&T::Reflect);
}

template <class T>
const TypeInfo& Registry::Add(void (*describe)(TypeBuilder<T>&)) {
  auto info = std::make_unique<TypeInfo>();
  info->_cpp = typeid(T);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info->_create = []() -> void* { return new T(); };
  }
  info->_destroy = [](void* p) { delete static_cast<T*>(p); };
  TypeBuilder<T> builder(*info);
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
