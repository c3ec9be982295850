#pragma once
// The graph framework's interfaces: nodes, ports and graphs as the editing tool and the
// lookups see them.

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace Vorn::Engine::Reflection {
class TypeInfo;
}

namespace Vorn::Core::Base::Interfaces {

class ICoreNode {
 public:
  virtual ~ICoreNode() = default;
  virtual const std::string& NodeID() const = 0;
  virtual Engine::Vec2 NodePosition() const = 0;
  virtual void SetNodePosition(const Engine::Vec2& position) = 0;
};

class ICorePort {
 public:
  virtual ~ICorePort() = default;
  virtual const std::string& ParentID() const = 0;
  virtual void SetParentID(std::string id) = 0;
  virtual const std::string& PortID() const = 0;
  virtual void SetPortID(std::string id) = 0;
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
