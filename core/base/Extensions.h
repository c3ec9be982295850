#pragma once
// Lookups and editing operations on nodes, graphs and actions. Everything here goes
// through the type registry: port fields are a node's public fields whose declared type
// is a port; an input-port field is declared exactly InputCorePort, an output-port field
// exactly OutputCorePort. Ports are held by value, so every port field holds one.

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine {
class Mesh;
}

namespace Vorn::Core::Base {

class CoreEntity;

// Where a node type's ports and injected fields are, found once per type from the registry
// so that wiring and the lookups neither search the registry nor allocate.
struct NodeShape {
  struct Port {
    const Engine::Reflection::FieldInfo* field;
    // From the node's most derived object.
    std::ptrdiff_t offset;
    bool input;
    // An input port bound to a method: how, and where the object the method is called on
    // sits (the class that registered the port).
    const Attributes::BindInputPortAttribute* bind;
    std::ptrdiff_t bindOffset;
    // Execute of a concrete action, which its type's thunk runs.
    bool execute;
  };
  struct Injection {
    const Engine::Reflection::FieldInfo* field;
    std::ptrdiff_t offset;
    const Attributes::InjectComponentAttribute* inject;
  };
  const Engine::Reflection::TypeInfo* type = nullptr;
  const Attributes::ExecuteThunkAttribute* thunk = nullptr;
  // Port fields in field order.
  std::vector<Port> ports;
  std::vector<Injection> injections;

  CorePort& PortAt(void* object, const Port& port) const {
    return *reinterpret_cast<CorePort*>(static_cast<char*>(object) + port.offset);
  }
};

struct CoreNodeExtensions {
  using FieldInfo = Engine::Reflection::FieldInfo;

  static Engine::Reflection::Instance InstanceOf(const Interfaces::ICoreNode& node);
  // The shape of the node's registered type and the node's most derived object; null for a
  // node of an unregistered type.
  static const NodeShape* ShapeOf(const Interfaces::ICoreNode& node, void*& object);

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
  static CorePort* GetPortByID(Interfaces::ICoreNode& node, const Engine::Identifier& portID);
  static void RefreshPortsParent(Interfaces::ICoreNode& node);
  // `port` as an input port when it is one of the node's input-port fields, else null.
  // Ports carry no type of their own at run time; their field says which kind they are.
  static InputCorePort* AsInputPort(Interfaces::ICoreNode& node, CorePort* port);

  static bool IsPortField(const FieldInfo& field);
};

struct CoreGraphExtensions {
  using NodeList = std::vector<Interfaces::ICoreNode*>;

  static Interfaces::ICoreNode* FindNodeByID(const Interfaces::ICoreGraph& graph, std::string_view id);
  // The same over a node list already taken from a graph, for passes that look up many.
  static Interfaces::ICoreNode* FindNodeByID(const NodeList& nodes, std::string_view id);
  static Interfaces::ICoreNode* FindNodeByID(const Interfaces::ICoreGraph& graph, const Engine::Identifier& id);
  static Interfaces::ICoreNode* FindNodeByID(const NodeList& nodes, const Engine::Identifier& id);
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

// Small utilities of the framework's interface; the game does not call them at run time.
namespace Vorn::Core::Base::Extensions {

struct SceneObjectExtensions {
  // A new list of the live components of `src` that are a T (T may be an interface), in
  // component order.
  template <class T>
  static std::vector<T*> GetComponentsWithInterface(const Engine::SceneObject& src) {
    return src.template GetComponents<T>();
  }
  // The same for a type known only at run time: the live components whose registered type
  // is `type`, derives from it, or implements it (an interface its registration names with
  // Implements<I>()). A component of an unregistered type is never one.
  static std::vector<Engine::Component*> GetComponentsWithInterface(const Engine::SceneObject& src,
                                                                    const Engine::Reflection::TypeInfo& type);
};

struct ListExtensions {
  // The element at a uniformly random index of `list`, drawn from `random` (the
  // application's, so that a seeded run repeats). An empty list raises std::out_of_range.
  template <class T>
  static const T& Random(const std::vector<T>& list, Engine::Random& random) {
    if (list.empty()) throw std::out_of_range("ListExtensions::Random of an empty list");
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
  }
};

struct MeshExtensions {
  // The signed volume of the tetrahedron (p1, p2, p3, o): positive when the triangle winds
  // counter-clockwise seen from outside, with o inside.
  static float SignedVolumeOfTriangle(const Engine::Vec3& p1, const Engine::Vec3& p2, const Engine::Vec3& p3,
                                      const Engine::Vec3& o);
  // The volume a closed triangle mesh encloses, from its own vertex positions (the object's
  // scale is not applied), whichever way it is wound; 0 for a mesh without triangles.
  // Throws std::invalid_argument naming the mesh when an index names no vertex or the index
  // count is not a multiple of three.
  static float VolumeOfMesh(const Engine::Mesh& mesh);
};

// The values of an enumeration in declaration order, for Next and Prev: specialise it beside
// the enumeration, e.g.
//   template <> struct EnumValues<Side> { static constexpr std::array values{Side::Left, Side::Right}; };
template <class E>
struct EnumValues;

struct EnumExtensions {
  // The value declared after `value`; the first after the last.
  template <class E>
  static E Next(E value) {
    const auto& values = EnumValues<E>::values;
    return values[(IndexOf(value) + 1) % values.size()];
  }
  // The value declared before `value`; the last before the first.
  template <class E>
  static E Prev(E value) {
    const auto& values = EnumValues<E>::values;
    return values[(IndexOf(value) + values.size() - 1) % values.size()];
  }

 private:
  template <class E>
  static std::size_t IndexOf(E value) {
    static_assert(std::is_enum_v<E>, "Next and Prev take enumeration values");
    const auto& values = EnumValues<E>::values;
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) {
      throw std::invalid_argument("EnumExtensions: " + std::to_string(static_cast<long long>(value)) +
                                  " is not a declared value of its enumeration");
    }
    return static_cast<std::size_t>(it - values.begin());
  }
};

}  // namespace Vorn::Core::Base::Extensions
