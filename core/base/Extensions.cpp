#include "core/base/Extensions.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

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

// Pairs the address of the complete object with the description of its run-time type. Field
// addresses are worked out from that object, and its ICoreNode base need not start at the same
// place, so the interface pointer must not be used as it is. The const_cast lets lookups on const
// nodes share this path.
Instance CoreNodeExtensions::InstanceOf(const ICoreNode& node) {
  auto& mutableNode = const_cast<ICoreNode&>(node);
  return Instance(dynamic_cast<void*>(&mutableNode), Registry::Global().Find(typeid(node)));
}

namespace {

std::unique_ptr<NodeShape> MakeShape(const Instance& instance) {
  auto shape = std::make_unique<NodeShape>();
  const TypeInfo& type = *instance.Type();
  shape->type = &type;
  shape->thunk = type.Attribute<Attributes::ExecuteThunkAttribute>();
  const TypeInfo* actionType = Registry::Global().Find<CoreAction>();
  auto* object = static_cast<char*>(instance.Object());
  for (const FieldInfo* field : type.Fields()) {
    const auto offset = static_cast<char*>(instance.FieldAddress(*field)) - object;
    if (CoreNodeExtensions::IsPortField(*field)) {
      NodeShape::Port port{field, offset, field->type->target == typeid(InputCorePort), nullptr, 0, false};
      if (port.input) {
        port.bind = field->Attribute<Attributes::BindInputPortAttribute>();
        port.bindOffset = static_cast<char*>(type.CastTo(object, *field->declaringType)) - object;
        port.execute = shape->thunk && field->declaringType == actionType;
      }
      shape->ports.push_back(port);
    }
    if (const auto* inject = field->Attribute<Attributes::InjectComponentAttribute>()) {
      shape->injections.push_back({field, offset, inject});
    }
  }
  return shape;
}

}  // namespace

const NodeShape* CoreNodeExtensions::ShapeOf(const ICoreNode& node, void*& object) {
  // One shape per dynamic type, kept for the program's life; graphs live on the main thread.
  // Keyed by the type_info's address, which spares hashing its name.
  static auto* shapes = new std::unordered_map<const std::type_info*, std::unique_ptr<NodeShape>>();
  auto& mutableNode = const_cast<ICoreNode&>(node);
  object = dynamic_cast<void*>(&mutableNode);
  const std::type_info& type = typeid(node);
  auto it = shapes->find(&type);
  if (it == shapes->end()) {
    const Instance instance(object, Registry::Global().Find(type));
    if (!instance) return nullptr;
    it = shapes->emplace(&type, MakeShape(instance)).first;
  }
  return it->second.get();
}

bool CoreNodeExtensions::IsPortField(const FieldInfo& field) {
  return field.isPublic && field.type->kind == ValueKind::Record && IsPortType(field.type->target);
}

std::vector<const FieldInfo*> CoreNodeExtensions::GetPortsAsFields(const ICoreNode& node) {
  std::vector<const FieldInfo*> out;
  void* object = nullptr;
  if (const NodeShape* shape = ShapeOf(node, object)) {
    for (const auto& port : shape->ports) out.push_back(port.field);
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
  void* object = nullptr;
  if (const NodeShape* shape = ShapeOf(node, object)) {
    for (const auto& port : shape->ports) out.push_back(&shape->PortAt(object, port));
  }
  return out;
}

CorePort* CoreNodeExtensions::ConvertFieldInfoToPort(ICoreNode& node, const FieldInfo* field) {
  if (!field || !IsPortField(*field)) return nullptr;
  void* object = nullptr;
  const NodeShape* shape = ShapeOf(node, object);
  if (!shape) return nullptr;
  for (const auto& port : shape->ports) {
    if (port.field == field) return &shape->PortAt(object, port);
  }
  return nullptr;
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
  void* object = nullptr;
  const NodeShape* shape = ShapeOf(node, object);
  if (!shape) return nullptr;
  for (const auto& port : shape->ports) {
    CorePort& held = shape->PortAt(object, port);
    if (held.PortIdentifier() == portID) return &held;
  }
  return nullptr;
}

CorePort* CoreNodeExtensions::GetPortByID(ICoreNode& node, const Engine::Identifier& portID) {
  void* object = nullptr;
  const NodeShape* shape = ShapeOf(node, object);
  if (!shape) return nullptr;
  for (const auto& port : shape->ports) {
    CorePort& held = shape->PortAt(object, port);
    if (held.PortIdentifier() == portID) return &held;
  }
  return nullptr;
}

void CoreNodeExtensions::RefreshPortsParent(ICoreNode& node) {
  void* object = nullptr;
  const NodeShape* shape = ShapeOf(node, object);
  if (!shape) return;
  for (const auto& port : shape->ports) shape->PortAt(object, port).SetParentIdentifier(node.NodeIdentifier());
}

InputCorePort* CoreNodeExtensions::AsInputPort(ICoreNode& node, CorePort* port) {
  void* object = nullptr;
  const NodeShape* shape = port ? ShapeOf(node, object) : nullptr;
  if (!shape) return nullptr;
  for (const auto& slot : shape->ports) {
    if (slot.input && &shape->PortAt(object, slot) == port) return static_cast<InputCorePort*>(port);
  }
  return nullptr;
}

ICoreNode* CoreGraphExtensions::FindNodeByID(const Interfaces::ICoreGraph& graph, std::string_view id) {
  return FindNodeByID(graph.Nodes(), id);
}

ICoreNode* CoreGraphExtensions::FindNodeByID(const NodeList& nodes, std::string_view id) {
  for (ICoreNode* node : nodes) {
    if (node->NodeIdentifier() == id) return node;
  }
  return nullptr;
}

ICoreNode* CoreGraphExtensions::FindNodeByID(const Interfaces::ICoreGraph& graph, const Engine::Identifier& id) {
  return FindNodeByID(graph.Nodes(), id);
}

ICoreNode* CoreGraphExtensions::FindNodeByID(const NodeList& nodes, const Engine::Identifier& id) {
  for (ICoreNode* node : nodes) {
    if (node->NodeIdentifier() == id) return node;
  }
  return nullptr;
}

ICoreNode* CoreGraphExtensions::FindNodeByType(const Interfaces::ICoreGraph& graph, std::type_index type) {
  return FindNodeByType(graph.Nodes(), type);
}

// The list must hold no null pointers, which Nodes() ensures; typeid on a dereferenced null would
// throw std::bad_typeid.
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
  // The raw pointer is taken before ownership moves to the scene object, since component is empty
  // after the move.
  auto* node = dynamic_cast<CoreComponent*>(component.get());
  entity.Owner().AddComponent(std::move(component));
  // The ports copy the identifier once the component is on its object, so they take whatever
  // NodeID holds by then.
  if (node && node->IsAlive()) CoreNodeExtensions::RefreshPortsParent(*node);
  return node;
}

CoreAction* CoreEntityExtensions::CreateCoreAction(CoreEntity& entity, const TypeInfo& type) {
  const TypeInfo* base = Registry::Global().Find<CoreAction>();
  if (!base || !type.DerivesDirectlyFrom(*base) || type.Abstract()) {
    Engine::Log::Error("Can`t Create CoreAction of Type: " + type.ShortName());
    return nullptr;
  }
  std::shared_ptr<CoreAction> action = entity.MakeAction(type);
  if (!action) {
    Engine::Log::Error("Can`t Create CoreAction of Type: " + type.ShortName());
    return nullptr;
  }
  CoreNodeExtensions::RefreshPortsParent(*action);
  auto& actions = entity.Actions();
  if (actions.capacity() == 0) actions.reserve(4);
  actions.push_back(action);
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

// One sixth of the triple product of the edges from o. With o at the origin and p1, p2, p3 at
// (1,0,0), (0,1,0), (0,0,1), the cross product is (0,0,1), the dot product 1 and the result 1/6;
// swapping p1 and p2 gives -1/6.
float MeshExtensions::SignedVolumeOfTriangle(const Engine::Vec3& p1, const Engine::Vec3& p2, const Engine::Vec3& p3,
                                             const Engine::Vec3& o) {
  return glm::dot(p3 - o, glm::cross(p1 - o, p2 - o)) / 6.0f;
}

// Adds up the signed tetrahedra between each triangle and one shared reference point. Regions
// outside the body are covered with opposite signs and cancel, so a closed concave mesh works too.
// All indices are checked before the first vertex is read.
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
  // Has to come before the mean, which divides by the index count.
  if (indices.empty()) return 0.0f;
  // The reference point: the mean over the index list, so a shared vertex counts as often
  // as triangles name it. For a closed mesh the result does not depend on it; near the
  // mesh it keeps the terms small.
  glm::dvec3 sum(0.0);
  for (const std::int32_t index : indices) sum += glm::dvec3(vertices[static_cast<std::size_t>(index)]);
  const Engine::Vec3 o(sum / static_cast<double>(indices.size()));
  double volume = 0.0;
  // Reading j + 2 stays in range because the count is known to be a multiple of three.
  for (std::size_t j = 0; j < indices.size(); j += 3) {
    volume += SignedVolumeOfTriangle(vertices[static_cast<std::size_t>(indices[j])],
                                     vertices[static_cast<std::size_t>(indices[j + 1])],
                                     vertices[static_cast<std::size_t>(indices[j + 2])], o);
  }
  // The sign of the sum reflects only the winding: a cube of side 2 gives 8 or -8, and both return
  // 8.
  return static_cast<float>(std::abs(volume));
}

}  // namespace Vorn::Core::Base::Extensions
