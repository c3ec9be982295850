#pragma once
// The registration form of node types: what a node's static Reflect receives. Each fact is
// written once and checked where the compiler can check it:
//
//   t.Input<&Delay::Call, &Delay::OnCall>("Call").Warning();   // port and bound method
//   t.Output<&Delay::OnTimeElapsed>("OnTimeElapsed").Event();
//   t.Parameter("Seconds", &Delay::Seconds).AtLeast(0);       // an action parameter
//   t.Field("_transform", &Delay::_transform).Private();      // Injected<X>: filled at wiring
//
// A port that is not an InputCorePort or OutputCorePort member, or a bound method that is
// not a parameterless void method of the node, does not compile. Field order is checked
// against declaration order when the type is registered (see Registry).

#include <string>
#include <type_traits>

#include "core/base/Attributes.h"
#include "core/base/Injected.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

class CoreAction;
class InputCorePort;
class OutputCorePort;

template <class T>
struct IsInjected : std::false_type {};
template <class T>
struct IsInjected<Injected<T>> : std::true_type {};

template <class T>
class NodeBuilder : public Engine::Reflection::TypeBuilder<T> {
  using Types = Engine::Reflection::TypeBuilder<T>;

 public:
  // The field form of TypeBuilder with the graph's markers added.
  class FieldBuilder {
   public:
    explicit FieldBuilder(typename Types::FieldBuilder field) : _field(field) {}
    FieldBuilder& Private() {
      _field.Private();
      return *this;
    }
    FieldBuilder& Stored(bool stored = true) {
      _field.Stored(stored);
      return *this;
    }
    FieldBuilder& NotStored() { return Stored(false); }
    FieldBuilder& ReadOnly() {
      _field.ReadOnly();
      return *this;
    }
    FieldBuilder& HideInInspector() {
      _field.HideInInspector();
      return *this;
    }
    // An extra event port (EventPortAttribute).
    FieldBuilder& Event() { return Mark<Attributes::EventPortAttribute>(); }
    // An extra input port (WarningPortAttribute).
    FieldBuilder& Warning() { return Mark<Attributes::WarningPortAttribute>(); }
    // An output port that fires later than its action's Execute (LaterPortAttribute): the
    // load-time check of chains that lead back into themselves does not follow it.
    FieldBuilder& Later() { return Mark<Attributes::LaterPortAttribute>(); }
    // A component field declared as an interface, kept in the component's interface tables.
    FieldBuilder& Interface() { return Mark<Attributes::InterfaceFieldAttribute>(); }
    // An attribute of the engine's own (Json::Finite(), ...).
    FieldBuilder& With(std::shared_ptr<const Engine::Reflection::Attribute> attribute) {
      _field.With(std::move(attribute));
      return *this;
    }
    // The values files may set (engine/reflection/ValueRange.h): .AtLeast(0), .Range(0, 1),
    // .Above(0).Below(180).
    FieldBuilder& Range(double min, double max) {
      _field.Range(min, max);
      return *this;
    }
    FieldBuilder& AtLeast(double min) {
      _field.AtLeast(min);
      return *this;
    }
    FieldBuilder& Above(double min) {
      _field.Above(min);
      return *this;
    }
    FieldBuilder& AtMost(double max) {
      _field.AtMost(max);
      return *this;
    }
    FieldBuilder& Below(double max) {
      _field.Below(max);
      return *this;
    }

   private:
    friend class NodeBuilder;
    template <class A>
    FieldBuilder& Mark() {
      _field.With(std::make_shared<A>());
      return *this;
    }
    typename Types::FieldBuilder _field;
  };

  explicit NodeBuilder(Engine::Reflection::TypeInfo& info) : Types(info) {
    // With the concrete type final (as every concrete action is meant to be), the call of
    // its Action() inside ExecuteAction is a direct one.
    if constexpr (std::is_base_of_v<CoreAction, T> && !std::is_abstract_v<T>) {
      auto thunk = std::make_shared<Attributes::ExecuteThunkAttribute>();
      thunk->execute = [](void* action) { static_cast<T*>(action)->ExecuteAction(); };
      Types::With(std::move(thunk));
    }
  }

  // An input port bound to a parameterless method of the node: invoking the port calls it.
  template <auto Port, auto Method>
  FieldBuilder Input(std::string name) {
    CheckPort<InputCorePort, decltype(Port)>();
    using MethodType = decltype(Method);
    static_assert(std::is_member_function_pointer_v<MethodType>, "the bound method is a member function of the node");
    static_assert(std::is_invocable_r_v<void, MethodType, T&>,
                  "the bound method is a parameterless method of the node (or of a base)");
    auto bind = std::make_shared<Attributes::BindInputPortAttribute>();
    bind->invoke = [](void* node) { (static_cast<T*>(node)->*Method)(); };
    FieldBuilder field(Types::Field(std::move(name), Port));
    field._field.With(std::move(bind));
    return field;
  }
  // An input port without a bound method (invoking it does nothing until something binds it).
  template <auto Port>
  FieldBuilder Input(std::string name) {
    CheckPort<InputCorePort, decltype(Port)>();
    return FieldBuilder(Types::Field(std::move(name), Port));
  }
  template <auto Port>
  FieldBuilder Output(std::string name) {
    CheckPort<OutputCorePort, decltype(Port)>();
    return FieldBuilder(Types::Field(std::move(name), Port));
  }

  // A setting, stored state or run-time state. A field declared Injected<X> is an injected
  // reference, which wiring fills (usually Private()).
  template <class C, class F>
  FieldBuilder Field(std::string name, F C::*member) {
    static_assert(!std::is_base_of_v<InputCorePort, F> && !std::is_base_of_v<OutputCorePort, F>,
                  "register ports with Input<>() or Output<>()");
    FieldBuilder field(Types::Field(std::move(name), member));
    if constexpr (IsInjected<F>::value) {
      auto inject = std::make_shared<Attributes::InjectComponentAttribute>();
      inject->name = [](void* address, const std::string* fieldName) {
        static_cast<F*>(address)->SetFieldName(fieldName);
      };
      field._field.With(std::move(inject));
    }
    return field;
  }

  // A field held out of line (in a record the node points to), reached through `access`.
  template <class F>
  FieldBuilder Field(std::string name, F& (*access)(T&)) {
    return FieldBuilder(Types::Field(std::move(name), access));
  }

  // A public parameter of an action (ActionParameterAttribute).
  template <class C, class F>
  FieldBuilder Parameter(std::string name, F C::*member) {
    FieldBuilder field = Field(std::move(name), member);
    field.template Mark<Attributes::ActionParameterAttribute>();
    return field;
  }

 private:
  template <class Expected, class Member>
  static void CheckPort() {
    static_assert(std::is_member_object_pointer_v<Member>, "a port is a data member of the node");
    using Field = typename Engine::Reflection::Detail::MemberOf<Member>::Type;
    static_assert(std::is_same_v<Field, Expected>, "the port member's type does not match the port form");
  }
};

}  // namespace Vorn::Core::Base
