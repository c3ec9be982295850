#include "core/base/Extensions.h"

#include <cmath>
#include <stdexcept>

#include "core/base/CoreEntity.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Base {

using Engine::Reflection::FieldInfo;
using Engine::Reflection::Instance;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;
using Engine::Reflection::ValueKind;
using Interfaces::ICoreNode;

namespace {

bool IsPortType(std::type_index t) {
  return t == typeid(InputCorePort) || t == typeid(OutputCorePort);
}

}  // namespace

Instance CoreNodeExtensions::InstanceOf(const ICoreNode& node) {
  auto& mutableNode = const_cast<ICoreNode&>(node);
  return Instance(dynamic_cast<void*>(&mutableNode), Registry::Global().Find(typeid(node)));
}

bool CoreNodeExtensions::IsPortField(const FieldInfo& field) {
  return field.isPublic && field.type->kind == ValueKind::Record && IsPortType(field.type->target);
}

std::vector<const FieldInfo*> CoreNodeExtensions::GetPortsAsFields(const ICoreNode& node) {
  std::vector<const FieldInfo*> out;
  const Instance instance = InstanceOf(node);
  if (!instance) return out;
  for (const FieldInfo* f : instance.Type()->Fields()) {
    if (IsPortField(*f)) out.push_back(f);
  }
  return out;
}

std::vector<const FieldInfo*> CoreNodeExtensions::GetPortsAsFields(const ICoreNode& node, std::type_index exact) {
  std::vector<const FieldInfo*> out;
  for (const FieldInfo* f : GetPortsAsFields(node)) {
    if (f->type->target == exact) out.push_back(f);
  }
  return out;
}

std::vector<CorePort*> CoreNodeExtensions::GetPorts(ICoreNode& node) {
  std::vector<CorePort*> out;
  for (const FieldInfo* f : GetPortsAsFields(node)) out.push_back(ConvertFieldInfoToPort(node, f));
  return out;
}

CorePort* CoreNodeExtensions::ConvertFieldInfoToPort(ICoreNode& node, const FieldInfo* field) {
  if (!field || !IsPortField(*field)) return nullptr;
  const Instance instance = InstanceOf(node);
  if (!instance) return nullptr;
  void* address = instance.FieldAddress(*field);
  if (field->type->target == typeid(InputCorePort)) return static_cast<InputCorePort*>(address);
  return static_cast<OutputCorePort*>(address);
}

CorePort& CoreNodeExtensions::GetPortByName(ICoreNode& node, std::string_view portName) {
  for (const FieldInfo* f : GetPortsAsFields(node)) {
    if (f->name == portName) {
      if (CorePort* port = ConvertFieldInfoToPort(node, f)) return *port;
    }
  }
  const Instance instance = InstanceOf(node);
  throw std::invalid_argument("Node " + (instance ? instance.Type()->FullName() : std::string("?")) + " (" +
                              node.NodeID() + ") has no port field named '" + std::string(portName) + "'");
}

CorePort* CoreNodeExtensions::GetPortByID(ICoreNode& node, std::string_view portID) {
  for (const FieldInfo* f : GetPortsAsFields(node)) {
    CorePort* port = ConvertFieldInfoToPort(node, f);
    if (port && port->PortID() == portID) return port;
  }
  return nullptr;
}

void CoreNodeExtensions::RefreshPortsParent(ICoreNode& node) {
  for (CorePort* port : GetPorts(node)) {
    if (port) port->SetParentID(node.NodeID());
  }
}

ICoreNode* CoreGraphExtensions::FindNodeByID(const Interfaces::ICoreGraph& graph, std::string_view id) {
  return FindNodeByID(graph.Nodes(), id);
}

ICoreNode* CoreGraphExtensions::FindNodeByID(const NodeList& nodes, std::string_view id) {
  for (ICoreNode* node : nodes) {
    if (node->NodeID() == id) return node;
  }
  return nullptr;
}

ICoreNode* CoreGraphExtensions::FindNodeByType(const Interfaces::ICoreGraph& graph, std::type_index type) {
  return FindNodeByType(graph.Nodes(), type);
}

ICoreNode* CoreGraphExtensions::FindNodeByType(const NodeList& nodes, std::type_index type) {
  for (ICoreNode* node : nodes) {
    if (std::type_index(typeid(*node)) == type) return node;
  }
  return nullptr;
}

std::vector<const FieldInfo*> CoreActionExtensions::GetParametersAsFields(const CoreAction& action) {
  std::vector<const FieldInfo*> out;
  const Instance instance = CoreNodeExtensions::InstanceOf(action);
  if (!instance) return out;
  for (const FieldInfo* f : instance.Type()->Fields()) {
    if (f->isPublic && f->Has<Attributes::ActionParameterAttribute>()) out.push_back(f);
  }
  return out;
}

std::vector<CoreComponent*> CoreEntityExtensions::GetCoreComponents(const CoreEntity& entity) {
  return entity.Components();
}

CoreComponent* CoreEntityExtensions::CreateCoreComponent(CoreEntity& entity, const TypeInfo& type) {
  const TypeInfo* base = Registry::Global().Find<CoreComponent>();
  if (!base || !type.IsA(*base) || type.Abstract()) {
    Engine::Log::Error("Can`t Create CoreComponent of Type: " + type.ShortName());
    return nullptr;
  }
  auto component = type.Create<Engine::Component>(*Registry::Global().Find<Engine::Component>());
  auto* node = dynamic_cast<CoreComponent*>(component.get());
  entity.Owner().AddComponent(std::move(component));
  if (node && node->IsAlive()) CoreNodeExtensions::RefreshPortsParent(*node);
  return node;
}

CoreAction* CoreEntityExtensions::CreateCoreAction(CoreEntity& entity, const TypeInfo& type) {
  const TypeInfo* base = Registry::Global().Find<CoreAction>();
  if (!base || !type.DerivesDirectlyFrom(*base) || type.Abstract()) {
    Engine::Log::Error("Can`t Create CoreAction of Type: " + type.ShortName());
    return nullptr;
  }
  std::shared_ptr<CoreAction> action = type.Create<CoreAction>(*base);
  CoreNodeExtensions::RefreshPortsParent(*action);
  entity.Actions().push_back(action);
  return action.get();
}

}  // namespace Vorn::Core::Base

namespace Vorn::Core::Base::Extensions {

std::vector<Engine::Component*> SceneObjectExtensions::GetComponentsWithInterface(const Engine::SceneObject& src,
                                                                                  const TypeInfo& type) {
  std::vector<Engine::Component*> out;
  const Registry& registry = Registry::Global();
  for (Engine::Component* component : src.GetComponents<Engine::Component>()) {
    const TypeInfo* own = registry.Find(typeid(*component));
    if (own && own->IsA(type)) out.push_back(component);
  }
  return out;
}

float MeshExtensions::SignedVolumeOfTriangle(const Engine::Vec3& p1, const Engine::Vec3& p2, const Engine::Vec3& p3,
                                             const Engine::Vec3& o) {
  return glm::dot(p3 - o, glm::cross(p1 - o, p2 - o)) / 6.0f;
}

float MeshExtensions::VolumeOfMesh(const Engine::Mesh& mesh) {
  const auto& indices = mesh.triangles;
  const auto& vertices = mesh.vertices;
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("VolumeOfMesh: mesh '" + mesh.Name() + "' has " + std::to_string(indices.size()) +
                                " triangle indices, not a multiple of three");
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
      throw std::invalid_argument("VolumeOfMesh: mesh '" + mesh.Name() + "' triangle index " + std::to_string(i) +
                                  " is " + std::to_string(indices[i]) + ", but the mesh has " +
                                  std::to_string(vertices.size()) + " vertices");
    }
  }
  if (indices.empty()) return 0.0f;
  // The reference point: the mean over the index list, so a shared vertex counts as often
  // as triangles name it. For a closed mesh the result does not depend on it; near the
  // mesh it keeps the terms small.
  glm::dvec3 sum(0.0);
  for (const std::int32_t index : indices) sum += glm::dvec3(vertices[static_cast<std::size_t>(index)]);
  const Engine::Vec3 o(sum / static_cast<double>(indices.size()));
  double volume = 0.0;
  for (std::size_t j = 0; j < indices.size(); j += 3) {
    volume += SignedVolumeOfTriangle(vertices[static_cast<std::size_t>(indices[j])],
                                     vertices[static_cast<std::size_t>(indices[j + 1])],
                                     vertices[static_cast<std::size_t>(indices[j + 2])], o);
  }
  return static_cast<float>(std::abs(volume));
}

}  // namespace Vorn::Core::Base::Extensions
