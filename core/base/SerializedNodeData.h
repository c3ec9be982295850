#pragma once
// The stored form of one action: its full type name and its stored fields as JSON.

#include <memory>
#include <string>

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
  // the stored members. Throws when the name is not a registered action type or the JSON
  // does not fit it.
  std::shared_ptr<CoreAction> Deserialize() const;
  // The same, placed in the memory of the entity that will hold it.
  std::shared_ptr<CoreAction> Deserialize(CoreEntity& entity) const;

  static void Reflect(Engine::Reflection::TypeBuilder<SerializedNodeData>& t);

 private:
  // Overwrites the action's stored fields with SerializedData.
  void Read(CoreAction& action) const;
};

}  // namespace Vorn::Core::Base
