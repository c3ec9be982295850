#include "core/base/SerializedNodeData.h"

#include <stdexcept>

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "engine/json/Json.h"

namespace Vorn::Core::Base {

using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;

SerializedNodeData::SerializedNodeData(const CoreAction& node) {
  const auto instance = Engine::Json::InstanceOf(node);
  NodeTypeName = instance.Type()->FullName();
  SerializedData = Engine::Json::Dump(Engine::Json::Write(instance));
}

namespace {

// The registered action type named `name`; throws naming what is wrong.
const TypeInfo& ActionType(const std::string& name) {
  const Registry& registry = Registry::Global();
  const TypeInfo* actionBase = registry.Find<CoreAction>();
  const TypeInfo* type = registry.Find(name);
  if (!type || !actionBase) {
    std::string message = "'" + name + "' is not a registered action type";
    const auto hints = registry.Suggest(name);
    if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
    throw std::invalid_argument(message);
  }
  // A registered type that is refused is named as it is, not offered back as a hint.
  if (!type->IsA(*actionBase)) throw std::invalid_argument("'" + name + "' is not an action type");
  if (type->Abstract()) {
    throw std::invalid_argument("'" + name + "' is an abstract action type; only concrete ones can be made");
  }
  return *type;
}

}  // namespace

std::shared_ptr<CoreAction> SerializedNodeData::Deserialize(const Engine::Json::Options& read) const {
  const TypeInfo& type = ActionType(NodeTypeName);
  std::shared_ptr<CoreAction> action = type.Create<CoreAction>(*Registry::Global().Find<CoreAction>());
  Read(*action, read);
  return action;
}

std::shared_ptr<CoreAction> SerializedNodeData::Deserialize(CoreEntity& entity,
                                                            const Engine::Json::Options& read) const {
  std::shared_ptr<CoreAction> action = entity.MakeAction(ActionType(NodeTypeName));
  if (!action) throw std::invalid_argument("'" + NodeTypeName + "' could not be made");
  Read(*action, read);
  return action;
}

void SerializedNodeData::Read(CoreAction& action, const Engine::Json::Options& read) const {
  const auto json = Engine::Json::Parse(SerializedData, {}, "SerializedData of " + NodeTypeName);
  // Actions reach engine objects only through injected fields, which wiring fills. A
  // reference in stored text (an instance id from some earlier run, or from a file) must
  // never resolve to whatever live object has that id now, so every one reads as empty.
  static const Engine::Json::ObjectCodec noLiveObjects{
      nullptr, [](const Engine::Json::Value&, const std::string&) -> Engine::Object* { return nullptr; }};
  Engine::Json::Options options = read;
  options.objects = &noLiveObjects;
  Engine::Json::Overwrite(Engine::Json::InstanceOf(action), json, options);
}

void SerializedNodeData::Reflect(Engine::Reflection::TypeBuilder<SerializedNodeData>& t) {
  t.Field("NodeTypeName", &SerializedNodeData::NodeTypeName);
  t.Field("SerializedData", &SerializedNodeData::SerializedData);
}

}  // namespace Vorn::Core::Base
