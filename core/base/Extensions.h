#pragma once
// Lookups and editing operations on nodes, graphs and actions. Everything here goes
// through the type registry: port fields are a node's public fields whose declared type
// is a port; an input-port field is declared exactly InputCorePort, an output-port field
// exactly OutputCorePort. Ports are held by value, so every port field holds one.

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

class CoreEntity;

struct CoreNodeExtensions {
  using FieldInfo = Engine::Reflection::FieldInfo;

  static Engine::Reflection::Instance InstanceOf(const Interfaces::ICoreNode& node);

  static std::vector<const FieldInfo*> GetPortsAsFields(const Interfaces::ICoreNode& node);
  // Port fields whose declared type is exactly T.
  template <class T>
  static std::vector<const FieldInfo*> GetPortsAsFields(const Interfaces::ICoreNode& node) {
    return GetPortsAsFields(node, typeid(T));
  }
  static std::vector<const FieldInfo*> GetPortsAsFields(const Interfaces::ICoreNode& node, std::type_index exact);

  static std::vector<CorePort*> GetPorts(Interfaces::ICoreNode& node);
  template <class T>
  static std::vector<CorePort*> GetPorts(Interfaces::ICoreNode& node) {
    std::vector<CorePort*> out;
    for (const FieldInfo* f : GetPortsAsFields<T>(node)) out.push_back(ConvertFieldInfoToPort(node, f));
    return out;
  }

  // The port held by `field`; null for no field or one that is not a port field.
  static CorePort* ConvertFieldInfoToPort(Interfaces::ICoreNode& node, const FieldInfo* field);
  // Throws std::invalid_argument when the node has no port field of that name.
  static CorePort& GetPortByName(Interfaces::ICoreNode& node, std::string_view portName);
  static CorePort* GetPortByID(Interfaces::ICoreNode& node, std::string_view portID);
  static void RefreshPortsParent(Interfaces::ICoreNode& node);

  static bool IsPortField(const FieldInfo& field);
};

struct CoreGraphExtensions {
  using NodeList = std::vector<Interfaces::ICoreNode*>;

  static Interfaces::ICoreNode* FindNodeByID(const Interfaces::ICoreGraph& graph, std::string_view id);
  // The same over a node list already taken from a graph, for passes that look up many.
  static Interfaces::ICoreNode* FindNodeByID(const NodeList& nodes, std::string_view id);
  static Interfaces::ICoreNode* FindNodeByType(const NodeList& nodes, std::type_index type);
  // The first node whose type is exactly `type`, not derived from it.
  static Interfaces::ICoreNode* FindNodeByType(const Interfaces::ICoreGraph& graph, std::type_index type);
  template <class T>
  static T* FindNodeByType(const Interfaces::ICoreGraph& graph) {
    return dynamic_cast<T*>(FindNodeByType(graph, typeid(T)));
  }
};

struct CoreActionExtensions {
  static std::vector<const Engine::Reflection::FieldInfo*> GetParametersAsFields(const CoreAction& action);
};

struct CoreEntityExtensions {
  static std::vector<CoreComponent*> GetCoreComponents(const CoreEntity& entity);
  template <class T>
  static T* GetCoreComponent(const CoreEntity& entity);
  template <class T>
  static bool HasCoreComponent(const CoreEntity& entity) {
    T* c = GetCoreComponent<T>(entity);
    return c && c->IsAlive();
  }

  static CoreComponent* CreateCoreComponent(CoreEntity& entity, const Engine::Reflection::TypeInfo& type);
  static CoreAction* CreateCoreAction(CoreEntity& entity, const Engine::Reflection::TypeInfo& type);
  template <class T>
  static T* CreateCoreComponent(CoreEntity& entity) {
    return dynamic_cast<T*>(CreateCoreComponent(entity, Engine::Reflection::Registry::Global().Require<T>()));
  }
  template <class T>
  static T* CreateCoreAction(CoreEntity& entity) {
    return dynamic_cast<T*>(CreateCoreAction(entity, Engine::Reflection::Registry::Global().Require<T>()));
  }
};

}  // namespace Vorn::Core::Base

#include "core/base/CoreEntity.h"

template <class T>
T* Vorn::Core::Base::CoreEntityExtensions::GetCoreComponent(const CoreEntity& entity) {
  for (CoreComponent* c : entity.Components()) {
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}
