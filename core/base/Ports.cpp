#include "core/base/Ports.h"

#include "engine/Guid.h"

namespace Vorn::Core::Base {

CorePort::CorePort() : _portID(Engine::Guid::NewText()) {}

CorePort::CorePort(const Interfaces::ICoreNode& node) : _parentID(node.NodeID()), _portID(Engine::Guid::NewText()) {}

CorePort::~CorePort() = default;

InputCorePort InputCorePort::Target(std::string parentID, std::string portID) {
  InputCorePort entry;
  entry.SetParentID(std::move(parentID));
  entry.SetPortID(std::move(portID));
  return entry;
}

void OutputCorePort::Connect(const InputCorePort& target) {
  Connections.push_back(InputCorePort::Target(target.ParentID(), target.PortID()));
}

void CorePort::Reflect(Engine::Reflection::TypeBuilder<CorePort>& t) {
  t.Name("Vorn.Core.Base.CorePort").Hidden();
  t.Field("_parentID", &CorePort::_parentID).Private().Stored().ReadOnly();
  t.Field("_portID", &CorePort::_portID).Private().Stored().ReadOnly();
}

void InputCorePort::Reflect(Engine::Reflection::TypeBuilder<InputCorePort>& t) {
  t.Name("Vorn.Core.Base.InputCorePort").Base<CorePort>().Hidden();
}

void OutputCorePort::Reflect(Engine::Reflection::TypeBuilder<OutputCorePort>& t) {
  t.Name("Vorn.Core.Base.OutputCorePort").Base<CorePort>().Hidden();
  t.Field("Connections", &OutputCorePort::Connections);
}

}  // namespace Vorn::Core::Base
