#pragma once
// The stored form of one action: its full type name and its stored fields as JSON.

#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

class CoreAction;
class CoreEntity;

class SerializedNodeData {
 public:
  std::string NodeTypeName;
  std::string SerializedData;

  SerializedNodeData() = default;
  SerializedNodeData(std::string nodeTypeName, std::string serializedData)
      : NodeTypeName(std::move(nodeTypeName)), SerializedData(std::move(serializedData)) {}
  // Type name and JSON of `node`.
  explicit SerializedNodeData(const CoreAction& node);

  // The rebuilt action: a new object of the named type with its defaults, overwritten by
  // the stored members. Throws std::invalid_argument when the name is not a registered
  // action type, and JsonError when the text is not JSON or (without a receiver of problems
  // in `read`) a member does not fit; with a receiver each bad member goes to it and keeps
  // its default. `read` gives the receiver and whether ranges count; references always read
  // as empty.
  std::shared_ptr<CoreAction> Deserialize(const Engine::Json::Options& read = {}) const;
  // The same, placed in the memory of the entity that will hold it.
  std::shared_ptr<CoreAction> Deserialize(CoreEntity& entity, const Engine::Json::Options& read = {}) const;

  static void Reflect(Engine::Reflection::TypeBuilder<SerializedNodeData>& t);

 private:
  // Overwrites the action's stored fields with SerializedData, read with `read`.
  void Read(CoreAction& action, const Engine::Json::Options& read) const;
};

}  // namespace Vorn::Core::Base
