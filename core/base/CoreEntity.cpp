/*
 * Turns a scene object's stored actions and its components into a running graph, and back into
 * stored entries. Deserialize or a copy from another entity fills the live action list, with the
 * actions placed in an arena; Wire then collects the nodes once and passes that list through
 * binding inputs, connecting outputs and injecting fields. Node lists put live components before
 * actions, so a lookup that stops at the first match prefers a component. Edits change the live
 * action list, and the stored list follows when Serialize runs. A bad connection or stored action
 * is skipped with a message, while a failed injection throws.
 */
#include "core/base/CoreEntity.h"

#include <algorithm>
#include <array>

#include "core/base/Extensions.h"
#include "core/base/GraphCheck.h"
#include "engine/json/Json.h"
#include "engine/reflection/Copy.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/LoadIssue.h"

namespace Vorn::Core::Base {

using Engine::Reflection::FieldInfo;
using Engine::Reflection::Instance;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;
using Engine::Reflection::ValueKind;
using Interfaces::ICoreNode;

namespace {
// The first arena of an entity whose actions are made one by one (by the editing
// operations) has room for this many actions like the first.
constexpr std::size_t FirstArenaActions = 4;
}  // namespace

// The pointers are borrowed from the scene object and the action list, so a caller must not use
// one after its node has been freed. Without a scene object the result holds just the actions.
std::vector<ICoreNode*> CoreEntity::Nodes() const {
  std::vector<ICoreNode*> nodes;
  if (OwnerOrNull()) {
    for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
      Engine::Component& c = Owner().ComponentAt(i);
      if (!c.IsAlive()) continue;
      if (auto* node = dynamic_cast<CoreComponent*>(&c)) nodes.push_back(node);
    }
  }
  for (const auto& action : _actions) {
    if (action) nodes.push_back(action.get());
  }
  return nodes;
}

std::vector<CoreComponent*> CoreEntity::Components() const {
  std::vector<CoreComponent*> out;
  if (!OwnerOrNull()) return out;
  for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
    Engine::Component& c = Owner().ComponentAt(i);
    if (auto* node = dynamic_cast<CoreComponent*>(&c); node && c.IsAlive()) out.push_back(node);
  }
  return out;
}

// The registered base type decides the path: a component type is added through the component
// helper, an action type through the action helper. A type that derives from neither gives an
// error line and null, so callers must check the result.
ICoreNode* CoreEntity::CreateNode(const TypeInfo& type) {
  const Registry& registry = Registry::Global();
  if (const TypeInfo* component = registry.Find<CoreComponent>(); component && type.IsA(*component)) {
    return CoreEntityExtensions::CreateCoreComponent(*this, type);
  }
  if (const TypeInfo* action = registry.Find<CoreAction>(); action && type.IsA(*action)) {
    return CoreEntityExtensions::CreateCoreAction(*this, type);
  }
  Engine::Log::Error("Cant Create Node of Type: " + type.ShortName());
  return nullptr;
}

// A component is destroyed at once through the engine, while an action is looked up by address in
// the live list and its memory is released later. An action that is not in this list changes
// nothing and logs nothing.
void CoreEntity::RemoveNode(ICoreNode* node) {
  if (auto* component = dynamic_cast<CoreComponent*>(node)) {
    Engine::SceneObject::DestroyComponentImmediate(*component);
    return;
  }
  if (auto* action = dynamic_cast<CoreAction*>(node)) {
    for (auto it = _actions.begin(); it != _actions.end(); ++it) {
      if (it->get() == action) {
        // Detaching comes first, while the list still owns the action, so that no output port
        // keeps a listener into it once it has left the graph.
        Detach(*action);
        // The action may be the one running now (removing itself), and the chain goes on
        // reading its ports: it is freed at the application's next release point.
        if (Engine::Application* app = App()) {
          app->ReleaseLater(std::move(*it));
        } else {
          _removed.push_back(std::move(*it));
        }
        // The slot is already empty because its pointer was moved out above. Erasing invalidates
        // the iterator, which is why the loop is left immediately.
        _actions.erase(it);
        return;
      }
    }
    return;
  }
  // Reached for null or for a node that is neither component nor action. The null tests matter
  // because typeid on a dereferenced null pointer to a polymorphic type throws std::bad_typeid.
  const Instance instance =
      node ? Instance(dynamic_cast<void*>(node), Registry::Global().Find(typeid(*node))) : Instance();
  Engine::Log::Error("Cant remove Node. Node not found: " + (instance.Type()
                                                                 ? instance.Type()->ShortName()
                                                                 : std::string(node ? typeid(*node).name() : "null")));
}

// Looks only at components placed before this one, so the first live entity in component order
// wires and a later one throws. With entities at positions 1 and 3, the one at 1 meets itself and
// stops, and the one at 3 finds the one at 1.
void CoreEntity::Created() {
  for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
    auto* other = dynamic_cast<CoreEntity*>(&Owner().ComponentAt(i));
    if (other == this) break;
    if (other && other->IsAlive()) {
      throw Engine::ConfigurationError("Scene object '" + Owner().Name() +
                                       "' already has a CoreEntity; a second one is not wired");
    }
  }
  Wire();
}

void CoreEntity::Destroyed() {
  // The components of the object may outlive the entity; none may keep a listener into
  // the actions that go with it. When the whole object goes, they go together, and the
  // destroy callbacks of the other components may still run chains through the actions.
  if (Owner().IsBeingDestroyed()) return;
  // This covers the case where the entity goes and its scene object stays. Detaching an action
  // also removes its input ports from the output ports of the remaining components.
  for (const auto& action : _actions) {
    if (action) Detach(*action);
  }
}

// The entity's nodes in the order of Nodes(), held without allocating for the graphs of
// ordinary size.
class CoreEntity::NodeList {
 public:
  // Fills the list in one pass over the entity. It holds borrowed pointers, so nodes must not be
  // freed while the list is in use.
  explicit NodeList(const CoreEntity& entity) {
    entity.ForEachNode([this](ICoreNode& node) {
      if (_count < Inline) {
        _inline[_count] = &node;
      } else {
        // Runs once, at the seventeenth node: the sixteen inline pointers are copied over and the
        // new one is appended, so the vector then holds the complete list in order.
        if (_more.empty()) _more.assign(_inline.begin(), _inline.end());
        _more.push_back(&node);
      }
      ++_count;
    });
  }
  // The count picks the storage: 16 nodes are still read from the inline array, 17 from the
  // vector. The two are never read together.
  ICoreNode* const* begin() const { return _count <= Inline ? _inline.data() : _more.data(); }
  ICoreNode* const* end() const { return begin() + _count; }
  // If two nodes share an identifier, the first in list order is returned.
  ICoreNode* FindByID(const Engine::Identifier& id) const {
    for (ICoreNode* node : *this) {
      if (node->NodeIdentifier() == id) return node;
    }
    return nullptr;
  }
  // Compares the exact run-time type, so a node of a class derived from the requested one does not
  // match.
  ICoreNode* FindByType(std::type_index type) const {
    for (ICoreNode* node : *this) {
      if (std::type_index(typeid(*node)) == type) return node;
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t Inline = 16;
  std::array<ICoreNode*, Inline> _inline {};
  std::vector<ICoreNode*> _more;
  std::size_t _count = 0;
};

// Works in two steps: the node's own ports are cleared, then its input ports are removed from the
// listeners of the other nodes. Stored connections are not touched, so they still name the node
// afterwards.
void CoreEntity::Detach(ICoreNode& node) {
  void* object = nullptr;
  const NodeShape* shape = CoreNodeExtensions::ShapeOf(node, object);
  if (!shape) return;
  bool hasInputs = false;
  for (const auto& port : shape->ports) {
    CorePort& held = shape->PortAt(object, port);
    if (port.input) {
      auto& input = static_cast<InputCorePort&>(held);
      input.InvokeAction = Callback();
      input.SetWiredBy(nullptr);
      hasInputs = true;
    } else {
      static_cast<OutputCorePort&>(held).InvocationList.Clear();
    }
  }
  // Listeners are input ports, so a node without any cannot be listened to and the scan over the
  // rest of the graph is skipped.
  if (!hasInputs) return;
  ForEachNode([&](ICoreNode& other) {
    // The node's own output ports were emptied above, which also covers connections from the node
    // to itself.
    if (&other == &node) return;
    void* otherObject = nullptr;
    const NodeShape* otherShape = CoreNodeExtensions::ShapeOf(other, otherObject);
    if (!otherShape) return;
    for (const auto& out : otherShape->ports) {
      if (out.input) continue;
      auto& listeners = static_cast<OutputCorePort&>(otherShape->PortAt(otherObject, out)).InvocationList;
      for (const auto& in : shape->ports) {
        if (in.input) listeners.RemoveAll(static_cast<InputCorePort&>(shape->PortAt(object, in)));
      }
    }
  });
}

// The flag is set before the work, so a second call does nothing, even when the first one threw.
// Injection runs last: if it throws, the ports are already bound and connected. The three steps
// share one node list, so nodes must not be added or removed while they run.
void CoreEntity::Wire() {
  if (_wired) return;
  _wired = true;
  ChainGuard::Arm();
  const NodeList nodes(*this);
  BindInputPorts(nodes);
  BindOutputPorts(nodes);
  InjectDependencies(nodes);
}

void CoreEntity::BindInputPorts(const NodeList& nodes) {
  for (ICoreNode* node : nodes) {
    void* object = nullptr;
    const NodeShape* shape = CoreNodeExtensions::ShapeOf(*node, object);
    if (!shape) continue;
    for (const auto& port : shape->ports) {
      // An input port with no bound method keeps its callback as it was and is not marked as wired
      // by this entity.
      if (!port.input || !port.bind) continue;
      auto& input = static_cast<InputCorePort&>(shape->PortAt(object, port));
      input.SetWiredBy(this);
      if (port.execute) {
        // Execute of a concrete action: its own thunk calls its Action() directly.
        input.InvokeAction = Callback::FromRaw(object, shape->thunk->execute);
      } else {
        // The offset is counted in bytes from the start of the node, hence the char pointer. It
        // leads to the part of the object on which the method is invoked; an offset of 0 passes
        // the node's own address.
        input.InvokeAction = Callback::FromRaw(static_cast<char*>(object) + port.bindOffset, port.bind->invoke);
      }
    }
  }
}

// Turns stored connections into live listeners. An entry in Connections serves only as a pair of
// identifiers: the first finds the node, the second finds the port among that node's ports, and
// the port found there becomes the listener, not the entry itself.
void CoreEntity::BindOutputPorts(const NodeList& nodes) {
  for (ICoreNode* node : nodes) {
    void* object = nullptr;
    const NodeShape* shape = CoreNodeExtensions::ShapeOf(*node, object);
    if (!shape) continue;
    for (const auto& slot : shape->ports) {
      if (slot.input) continue;
      auto& port = static_cast<OutputCorePort&>(shape->PortAt(object, slot));
      for (const InputCorePort& entry : port.Connections) {
        ICoreNode* targetNode = nodes.FindByID(entry.ParentIdentifier());
        const char* problem = nullptr;
        InputCorePort* target = nullptr;
        if (!targetNode) {
          problem = "names no node of the entity";
        } else {
          void* targetObject = nullptr;
          const NodeShape* targetShape = CoreNodeExtensions::ShapeOf(*targetNode, targetObject);
          const NodeShape::Port* found = nullptr;
          for (const auto& candidate : targetShape->ports) {
            if (targetShape->PortAt(targetObject, candidate).PortIdentifier() == entry.PortIdentifier()) {
              found = &candidate;
              break;
            }
          }
          if (!found) {
            // The search covers output ports as well, so an identifier that exists but belongs to
            // an output gets its own message instead of being called unknown.
            problem = "names no port of its node";
          } else if (!found->input) {
            problem = "names a port that is not an input port";
          } else {
            target = &static_cast<InputCorePort&>(targetShape->PortAt(targetObject, *found));
          }
        }
        // A connection that cannot be resolved costs only itself. The warning names both ends, and
        // the remaining entries of the port are still connected.
        if (problem) {
          Engine::Log::Warning("Skipped connection of " + ToString() + ": output port '" + slot.field->name + "' (" +
                               port.PortID() + ") of node " + node->NodeID() + " to node " + entry.ParentID() +
                               ", port " + entry.PortID() + " " + problem);
          continue;
        }
        port.InvocationList.Add(*target);
      }
    }
  }
}

// Fills the injected fields of the actions in two passes, names first and then references. A
// missing component throws and ends the second pass, so fields reached earlier stay set and later
// ones, in this action and those after it, are not filled.
void CoreEntity::InjectDependencies(const NodeList& nodes) {
  const Registry& registry = Registry::Global();
  const TypeInfo* coreComponentType = registry.Find<CoreComponent>();
  // Every injected field learns its name first, so that one left empty by a failure
  // below still says which it is when its action runs.
  for (const auto& action : _actions) {
    void* object = nullptr;
    const NodeShape* shape = action ? CoreNodeExtensions::ShapeOf(*action, object) : nullptr;
    if (!shape) continue;
    for (const auto& injection : shape->injections) {
      injection.inject->name(static_cast<char*>(object) + injection.offset, &injection.field->name);
    }
  }
  for (const auto& action : _actions) {
    void* object = nullptr;
    const NodeShape* shape = action ? CoreNodeExtensions::ShapeOf(*action, object) : nullptr;
    if (!shape) continue;
    for (const auto& injection : shape->injections) {
      const FieldInfo* field = injection.field;
      const auto& type = *field->type;
      if (type.kind != ValueKind::ObjectRef || !type.targetIsComponent) continue;  // left untouched
      void* address = static_cast<char*>(object) + injection.offset;
      const TypeInfo* declared = registry.Find(type.target);
      const auto prefix = [&] {
        return "Entity Dependency Injection Failed. Entity: " + ToString() +
               "has no valid node: " + Engine::Reflection::TypeNameOf(type.target);
      };
      // A field declared as a component node type is resolved through the node list by exact type.
      // Other component types are resolved below by asking the field whether it accepts a
      // component.
      if (declared && coreComponentType && declared->IsA(*coreComponentType)) {
        ICoreNode* found = nodes.FindByType(type.target);
        auto* component = dynamic_cast<CoreComponent*>(found);
        if (!component || !component->IsAlive()) {
          throw Engine::ConfigurationError(prefix() + " for Action: " + shape->type->FullName());
        }
        type.refSet(address, component);
        continue;
      }
      Engine::Component* match = nullptr;
      // The loop ends at the first live component the field accepts, so with several candidates
      // the component order decides.
      for (std::size_t i = 0; i < Owner().ComponentCount() && !match; ++i) {
        Engine::Component& c = Owner().ComponentAt(i);
        if (c.IsAlive() && type.refAccepts(&c)) match = &c;
      }
      if (!match) throw Engine::ConfigurationError(prefix() + " for Action: " + field->name);
      type.refSet(address, match);
    }
  }
}

// Tries the current arena, then a larger new one, then memory of the action's own. An abstract
// type or one not derived from CoreAction gives null before any memory is taken.
std::shared_ptr<CoreAction> CoreEntity::MakeAction(const TypeInfo& type) {
  const TypeInfo* actionBase = Registry::Global().Find<CoreAction>();
  if (!actionBase || type.Abstract() || !type.IsA(*actionBase)) return nullptr;
  if (ActionArena* arena = _arena.Get()) {
    if (auto action = arena->Make(type, *actionBase)) return action;
  }
  // Full, or none yet: a new arena twice the size of the last, which keeps its actions;
  // the first holds a few of this kind.
  const std::size_t last = _arena.Get() ? _arena.Get()->Capacity() : 0;
  // With a last capacity of 1000 bytes and 100 bytes for this type, the new arena gets max(2000,
  // 400) = 2000. With no arena yet, last is 0 and the result is max(0, 400) = 400.
  _arena.Reset(ActionArena::Create(std::max(2 * last, FirstArenaActions * ActionArena::BytesFor(type))));
  if (auto action = _arena.Get()->Make(type, *actionBase)) return action;
  // A type the arena cannot hold (aligned beyond a cache line, say) gets memory of its own.
  return std::shared_ptr<CoreAction>(type.Create<CoreAction>(*actionBase));
}

// Replaces the arena used for new actions before a batch is made. Null entries, which stand for
// types that were not found, add no bytes.
void CoreEntity::ReserveActions(const std::vector<const TypeInfo*>& types) {
  std::size_t bytes = 0;
  for (const TypeInfo* type : types) {
    if (type) bytes += ActionArena::BytesFor(*type);
  }
  if (bytes == 0) return;
  // The old capacity is added so that the new arena is larger than the one it replaces: 300 bytes
  // for the batch and a capacity of 1000 ask for 1300.
  if (_arena.Get()) bytes += _arena.Get()->Capacity();
  _arena.Reset(ActionArena::Create(bytes));
}

// Repairs in a fixed order and calls SetDirty only where something changed, so an intact graph is
// not marked for storing.
void CoreEntity::FixGraph() {
  const auto nodes = Nodes();
  // 1. Port parents.
  bool parentsFixed = false;
  for (ICoreNode* node : nodes) {
    for (CorePort* port : CoreNodeExtensions::GetPorts<OutputCorePort>(*node)) {
      if (port && port->ParentID() != node->NodeID()) {
        port->SetParentID(node->NodeID());
        parentsFixed = true;
      }
    }
    for (CorePort* port : CoreNodeExtensions::GetPorts<InputCorePort>(*node)) {
      if (port && port->ParentID() != node->NodeID()) {
        port->SetParentID(node->NodeID());
        parentsFixed = true;
      }
    }
  }
  if (parentsFixed) {
    Engine::Log::Info("Ports Parents Is Fixed");
    SetDirty();
  }
  // 2. Empty actions.
  ActionList kept;
  for (const auto& action : _actions) {
    if (action) kept.push_back(action);
  }
  // The kept list differs only by missing nulls, so comparing the sizes is enough to tell whether
  // anything was dropped.
  if (kept.size() != _actions.size()) {
    _actions = std::move(kept);
    Engine::Log::Info("Action Graph Is Fixed");
    SetDirty();
  }
  // 3. Dead connections, decided and logged per output port.
  const auto repaired = Nodes();
  for (ICoreNode* node : repaired) {
    for (CorePort* raw : CoreNodeExtensions::GetPorts<OutputCorePort>(*node)) {
      auto* port = static_cast<OutputCorePort*>(raw);
      if (!port) continue;
      std::vector<InputCorePort> alive;
      for (const InputCorePort& entry : port->Connections) {
        // An entry survives if its node exists and has a port with that identifier. With three
        // connections of which one names a removed node, two survive, the sizes differ, and the
        // port's list is replaced.
        ICoreNode* target = CoreGraphExtensions::FindNodeByID(repaired, entry.ParentID());
        if (target && CoreNodeExtensions::GetPortByID(*target, entry.PortID())) alive.push_back(entry);
      }
      if (alive.size() != port->Connections.size()) {
        port->Connections = std::move(alive);
        Engine::Log::Info("Connection Graph Is Fixed");
        SetDirty();
      }
    }
  }
}

// Rebuilds the stored list from scratch. Null actions get no entry, so later stored positions move
// up by one for each null before them.
void CoreEntity::Serialize() {
  _serializedActions.clear();
  for (const auto& action : _actions) {
    if (action) _serializedActions.emplace_back(*action);
  }
}

// Builds new live actions from the stored entries and drops the old list first. Room for the whole
// batch is reserved before the first action is made, so that they are placed together.
void CoreEntity::Deserialize() {
  _actions.clear();
  std::vector<const TypeInfo*> types;
  types.reserve(_serializedActions.size());
  for (const auto& data : _serializedActions) types.push_back(Registry::Global().Find(data.NodeTypeName));
  ReserveActions(types);
  _actions.reserve(_serializedActions.size());
  // Loaded from a file, every problem names its place there and a bad member costs only
  // itself; read in memory, an action holds what was stored, ranges aside.
  Engine::LoadScope* scope = Engine::LoadScope::Current();
  std::vector<GraphCheck::StoredNode> stored;
  for (std::size_t i = 0; i < _serializedActions.size(); ++i) {
    const std::string entry = ".fields._serializedActions[" + std::to_string(i) + "]";
    Engine::Json::Options read;
    read.checkRanges = scope != nullptr;
    if (scope) {
      read.problems = [&](const Engine::Json::JsonError& e) {
        // The first character of the JSON path, its root sign, is cut off: for entry 2, "$.speed"
        // becomes ".fields._serializedActions[2].SerializedData.speed". The min keeps an empty
        // path valid, since substr(1) on an empty string throws.
        scope->Report(entry + ".SerializedData" + e.Path().substr(std::min<std::size_t>(1, e.Path().size())),
                      e.Message());
      };
    }
    try {
      _actions.push_back(_serializedActions[i].Deserialize(*this, read));
      // Only actions that were really made are noted for the graph check, each with the place it
      // came from.
      if (scope) stored.push_back({_actions.back().get(), scope->Path() + entry + ".SerializedData"});
    } catch (const std::exception& e) {
      // One bad entry must not cost the others: skip it and say which one it was.
      if (!scope) {
        Engine::Log::Error("Skipped stored action " + std::to_string(i) + " of " + ToString() + ": " + e.what());
      } else if (dynamic_cast<const std::invalid_argument*>(&e)) {
        scope->Report(entry + ".NodeTypeName", e.what());
      } else {
        scope->Report(entry + ".SerializedData", std::string(e.what()) + "; the action is skipped");
      }
    }
  }
  // The check of the whole graph needs a load scope to report to and a scene object to name, so a
  // read in memory ends here.
  if (!scope || !OwnerOrNull()) return;
  std::vector<GraphCheck::StoredNode> nodes;
  for (CoreComponent* component : Components()) nodes.push_back({component, scope->PathOf(*component) + ".fields"});
  nodes.insert(nodes.end(), stored.begin(), stored.end());
  std::string object = Owner().Name();
  // Walks up the parents and puts each name in front: "Door" under "Room" under "House" grows to
  // "Room/Door" and then "House/Room/Door".
  for (const Engine::SceneObject* p = Owner().Parent(); p; p = p->Parent()) object.insert(0, p->Name() + "/");
  GraphCheck::Check(nodes, object, *scope);
}

// The cast is unchecked, so the engine must pass an original of this same type.
void CoreEntity::AfterCopy(const Engine::Component& original) {
  CopyActionsFrom(static_cast<const CoreEntity&>(original));
}

// Copies field by field without going through JSON text. The original must be a different entity,
// because this one's list is cleared before the original's is read.
void CoreEntity::CopyActionsFrom(const CoreEntity& original) {
  const Registry& registry = Registry::Global();
  _actions.clear();
  std::vector<const TypeInfo*> types;
  types.reserve(original._actions.size());
  for (const auto& action : original._actions) {
    // Holds one type per non-null action, and null where the type is not registered. The loop
    // below relies on that order.
    if (action) types.push_back(registry.Find(typeid(*action)));
  }
  ReserveActions(types);
  _actions.reserve(types.size());
  Engine::Reflection::CopyRules rules;
  // Actions reach engine objects only through injected fields, which wiring fills.
  rules.reference = [](Engine::Object*) -> Engine::Object* { return nullptr; };
  rules.refusesNonFinite = [](const FieldInfo& field) { return field.Has<Engine::Json::FiniteNumber>(); };
  rules.shown = [](const Engine::Reflection::ValueType& type, const void* value) {
    return Engine::Json::Dump(Engine::Json::WriteValue(type, value));
  };
  std::size_t index = 0;
  for (const auto& action : original._actions) {
    if (!action) continue;
    const TypeInfo* type = types[index];
    try {
      if (!type) {
        throw std::invalid_argument("type " + Engine::Reflection::TypeNameOf(typeid(*action)) + " is not registered");
      }
      std::shared_ptr<CoreAction> copy = MakeAction(*type);
      if (!copy) throw std::invalid_argument("'" + type->FullName() + "' could not be made");
      // The dynamic_cast to void gives the address of the complete object, which is the one that
      // its run-time type describes.
      Engine::Reflection::CopyStoredFields(Instance(dynamic_cast<void*>(copy.get()), type),
                                           Instance(dynamic_cast<void*>(action.get()), type), rules);
      // Added only after its fields were copied, so an action that failed midway never enters the
      // list.
      _actions.push_back(std::move(copy));
    } catch (const Engine::Reflection::CopyError& e) {
      // Named as reading the action's stored data names it.
      const std::string& path = e.Path();
      // Puts the path in the "$" form: "speed" becomes "$.speed", "[0].x" becomes "$[0].x", and an
      // empty path becomes "$".
      const std::string where = path.empty() ? "$" : "$" + std::string(path.front() == '[' ? "" : ".") + path;
      Engine::Log::Error("Skipped stored action " + std::to_string(index) + " of " + ToString() + ": " + where + ": " +
                         e.Message());
    } catch (const std::exception& e) {
      // One bad action must not cost the others: skip it and say which one it was.
      Engine::Log::Error("Skipped stored action " + std::to_string(index) + " of " + ToString() + ": " + e.what());
    }
    // Advances after a failed copy too, but not for a null action, which keeps it in step with the
    // types. For an action, a null and another action, the last one has index 1.
    ++index;
  }
}

// Without a scene object the name is empty and the text starts with the space before the bracket.
std::string CoreEntity::ToString() const {
  return (OwnerOrNull() ? Owner().Name() : std::string()) + " (Vorn.Core.Base.CoreEntity)";
}

// The live lists, the arena and the wiring state are registered as internal; the stored fields are
// the serialized actions, position and scale. Live actions therefore reach the stored form through
// Serialize, which must run before a store.
void CoreEntity::Reflect(Engine::Reflection::TypeBuilder<CoreEntity>& t) {
  t.Base<Engine::Component>().Group("Core");
  t.Internal(&CoreEntity::_arena);
  t.Internal(&CoreEntity::_actions);
  t.Internal(&CoreEntity::_removed);
  t.Field("_serializedActions", &CoreEntity::_serializedActions)
      .Private()
      .Stored()
      .With(Engine::Reflection::RewrittenBeforeStoreMark());
  t.Field("_position", &CoreEntity::_position).Private().Stored();
  t.Field("_scale", &CoreEntity::_scale).Private().Stored();
  t.Internal(&CoreEntity::_wired).Internal(&CoreEntity::_dirtyCount);
  t.Implements<Interfaces::ICoreGraph>();
}

}  // namespace Vorn::Core::Base
