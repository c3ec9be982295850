/*
 * Builds a catalogue of the registered node types and prints it as JSON or as indented text. Types
 * collects what derives from the component and action bases, sorts it, and has Describe turn each
 * type into one JSON object. Both output forms read that same array, so a key renamed in Describe
 * must be renamed in the text printer too. The type data comes from the global registry, so
 * RegisterTypes has to run before the first lookup.
 */
#include <algorithm>
#include <ostream>

#include "Tool.h"
#include "core/base/Attributes.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/Extensions.h"
#include "core/base/Ports.h"
#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Tool {

using Engine::Json::Value;
using Engine::Reflection::FieldInfo;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;
namespace Attributes = Core::Base::Attributes;

namespace {

// One node type as the catalogue shows it.
Value Describe(const TypeInfo& type, bool action, const TypeInfo* frameworkBase) {
  Value out = Value::object();
  out["name"] = type.FullName();
  out["kind"] = action ? "action" : "component";
  out["group"] = type.Group();
  out["hidden"] = type.Hidden();
  Value ports = Value::array();
  Value injected = Value::array();
  Value settings = Value::array();
  // A default-made object gives the defaults; it never joins a scene. Its references are
  // empty, or name an object made with it, which means nothing outside it.
  Engine::Json::ObjectCodec codec;
  // A reference that is set becomes a fixed text and an empty one null, so a default never has to
  // name a real object.
  codec.write = [](const Engine::Object* o) -> Value { return o ? Value("(made by default)") : Value(nullptr); };
  Engine::Json::Options json;
  json.objects = &codec;
  // May be null, and the settings then carry no default key. An object that was made is owned here
  // until DestroyRaw, which must come after the last default is read.
  void* object = type.CreateRaw();
  const Engine::Reflection::Instance instance(object, &type);
  for (const FieldInfo* field : type.Fields()) {
    // Ports and injected fields are taken out before the tests for settings, so they are listed
    // even when unstored or hidden, and never twice.
    if (Core::Base::CoreNodeExtensions::IsPortField(*field)) {
      Value port = Value::object();
      // The match is exact: a port field of any other type counts as out.
      const bool input = field->type->target == typeid(Core::Base::InputCorePort);
      port["name"] = field->name;
      port["direction"] = input ? "in" : "out";
      if (input) port["runs"] = field->Has<Attributes::BindInputPortAttribute>();
      if (field->Has<Attributes::EventPortAttribute>()) port["event"] = true;
      ports.push_back(std::move(port));
      continue;
    }
    if (field->Has<Attributes::InjectComponentAttribute>()) {
      // A target that is not registered has no FullName, so its name is then made from the C++
      // type.
      const TypeInfo* target = Registry::Global().Find(field->type->target);
      injected.push_back({{"name", field->name},
                          {"type", target ? target->FullName() : Engine::Reflection::TypeNameOf(field->type->target)}});
      continue;
    }
    // What the editor sets: every stored field (a private one only when marked stored),
    // less the identities and tables every node has.
    if (!field->stored || field->hideInInspector || field->declaringType == frameworkBase) continue;
    if (field->type->kind == Engine::Reflection::ValueKind::Opaque) continue;
    Value setting = Value::object();
    setting["name"] = field->name;
    setting["type"] = field->type->Name();
    if (object) {
      // A default that cannot be written becomes null; the loop goes on and the object is still
      // destroyed.
      try {
        setting["default"] = Engine::Json::WriteValue(*field->type, instance.FieldAddress(*field), json);
      } catch (const std::exception&) {
        setting["default"] = nullptr;
      }
    }
    settings.push_back(std::move(setting));
  }
  if (object) type.DestroyRaw(object);
  // What an event list may call, with the arguments each takes.
  Value methods = Value::array();
  // Walks from the type up through its bases, so its own methods come first and one registered at
  // two levels is listed twice.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const Engine::Reflection::MethodInfo& m : t->OwnMethods()) {
      Value arguments = Value::array();
      for (const auto* parameter : m.parameters) arguments.push_back(parameter->Name());
      methods.push_back({{"name", m.name}, {"arguments", std::move(arguments)}});
    }
  }
  out["ports"] = std::move(ports);
  out["injected"] = std::move(injected);
  out["settings"] = std::move(settings);
  out["methods"] = std::move(methods);
  return out;
}

}  // namespace

void Types(std::ostream& out, bool json) {
  RegisterTypes();
  const Registry& registry = Registry::Global();
  std::vector<std::pair<const TypeInfo*, bool>> types;
  // Either lookup may give null, and that base then adds nothing.
  for (const auto* base : {registry.Find<Core::Base::CoreComponent>(), registry.Find<Core::Base::CoreAction>()}) {
    if (!base) continue;
    const bool action = base == registry.Find<Core::Base::CoreAction>();
    for (const TypeInfo* type : registry.DerivedFrom(*base)) {
      if (type != base) types.emplace_back(type, action);
    }
  }
  // Sorting mixes components and actions by name, which is why each type carries its action flag
  // along.
  std::sort(types.begin(), types.end(),
            [](const auto& a, const auto& b) { return a.first->FullName() < b.first->FullName(); });
  Value catalogue = Value::array();
  const TypeInfo* componentBase = registry.Find<Core::Base::CoreComponent>();
  const TypeInfo* actionBase = registry.Find<Core::Base::CoreAction>();
  for (const auto& [type, action] : types) {
    // The base passed is the one whose own fields Describe leaves out; fields of classes between
    // it and the type are still listed.
    catalogue.push_back(Describe(*type, action, action ? actionBase : componentBase));
  }
  if (json) {
    out << Engine::Json::Dump(catalogue, 2) << "\n";
    return;
  }
  for (const Value& type : catalogue) {
    out << type["name"].get<std::string>() << "  (" << type["kind"].get<std::string>() << ", group \""
        << type["group"].get<std::string>() << "\"" << (type["hidden"].get<bool>() ? ", hidden" : "") << ")\n";
    for (const Value& port : type["ports"]) {
      // The extra space after "in" lines its port names up with those after "out".
      out << "  " << port["direction"].get<std::string>() << (port["direction"] == "in" ? "  " : " ")
          << port["name"].get<std::string>();
      // Out ports have no "runs" key, and reading a missing key of a const value is undefined, so
      // contains must come first.
      if (port.contains("runs") && !port["runs"].get<bool>()) out << "  (runs nothing)";
      out << "\n";
    }
    for (const Value& field : type["injected"]) {
      out << "  injected " << field["name"].get<std::string>() << ": " << field["type"].get<std::string>() << "\n";
    }
    for (const Value& setting : type["settings"]) {
      out << "  setting " << setting["name"].get<std::string>() << ": " << setting["type"].get<std::string>();
      // A null default prints as "= null", while a type that could not be made prints no default
      // at all.
      if (setting.contains("default")) out << " = " << Engine::Json::Dump(setting["default"]);
      out << "\n";
    }
    for (const Value& method : type["methods"]) {
      out << "  method " << method["name"].get<std::string>() << "(";
      for (std::size_t i = 0; i < method["arguments"].size(); ++i) {
        out << (i ? ", " : "") << method["arguments"][i].get<std::string>();
      }
      out << ")\n";
    }
  }
}

}  // namespace Vorn::Tool
