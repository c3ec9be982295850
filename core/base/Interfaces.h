#pragma once
// The graph framework's interfaces: nodes, ports and graphs as the editing tool and the
// lookups see them.

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Identifier.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine::Reflection {
class TypeInfo;
}

namespace Vorn::Core::Base::Interfaces {

class ICoreNode {
 public:
  virtual ~ICoreNode() = default;
  // The identifier as text.
  virtual std::string NodeID() const = 0;
  virtual Engine::Vec2 NodePosition() const = 0;
  virtual void SetNodePosition(const Engine::Vec2& position) = 0;
  // The same identifier as the value it is held as, for lookups that compare many.
  virtual const Engine::Identifier& NodeIdentifier() const = 0;
};

// What every port offers. A port is part of its node's first cache line, where a pointer
// to a virtual table would take the room of what a chain reads, so the interface is a
// concept that the port types satisfy rather than a base they derive from.
template <class P>
concept ICorePort = requires(P& port, const P& constPort, std::string id) {
  { constPort.ParentID() } -> std::convertible_to<std::string>;
  port.SetParentID(id);
  { constPort.PortID() } -> std::convertible_to<std::string>;
  port.SetPortID(id);
};

class ICoreGraph {
 public:
  virtual ~ICoreGraph() = default;
  virtual Engine::Vec3 Position() const = 0;
  virtual void SetPosition(const Engine::Vec3& position) = 0;
  virtual Engine::Vec3 Scale() const = 0;
  virtual void SetScale(const Engine::Vec3& scale) = 0;
  virtual std::vector<ICoreNode*> Nodes() const = 0;
  virtual ICoreNode* CreateNode(const Engine::Reflection::TypeInfo& type) = 0;
  virtual void RemoveNode(ICoreNode* node) = 0;
  virtual void SetDirty() = 0;
};

// For the editing tool's hierarchy view; nothing at run time implements it.
class IHierarchyIcon {
 public:
  virtual ~IHierarchyIcon() = default;
  virtual const std::string& EditorIconPath() const = 0;
};

}  // namespace Vorn::Core::Base::Interfaces
