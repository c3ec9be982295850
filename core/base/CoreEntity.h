#pragma once
// The graph of one scene object: its component nodes (the CoreComponents on the same
// object) and its actions (owned here, stored as type name plus JSON). When the scene
// object is created the entity wires the graph: input ports to their methods, output
// ports to the input ports their connections name, injected fields of actions to nodes
// and engine components of the object.

#include <memory>
#include <string>
#include <vector>

#include "core/base/ActionArena.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/Interfaces.h"
#include "core/base/SerializedNodeData.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Base {

class CoreEntity final : public Engine::Component, public Interfaces::ICoreGraph {
 public:
  using ActionList = std::vector<std::shared_ptr<CoreAction>>;

  // --- ICoreGraph
  Engine::Vec3 Position() const override { return _position; }
  void SetPosition(const Engine::Vec3& position) override { _position = position; }
  Engine::Vec3 Scale() const override { return _scale; }
  void SetScale(const Engine::Vec3& scale) override { _scale = scale; }
  // A new list: the CoreComponents of the entity's own scene object in component order,
  // then the live actions in list order.
  std::vector<Interfaces::ICoreNode*> Nodes() const override;
  Interfaces::ICoreNode* CreateNode(const Engine::Reflection::TypeInfo& type) override;
  void RemoveNode(Interfaces::ICoreNode* node) override;
  // Tells the editing tool the entity must be stored; nothing at run time.
  void SetDirty() override { ++_dirtyCount; }

  std::vector<CoreComponent*> Components() const;
  // Calls `f` with every node in the order of Nodes(), without making the list.
  template <class F>
  void ForEachNode(F&& f) const;
  // A new action of `type` with its defaults, placed in the entity's memory beside its
  // other actions; it is not added to the list. Null for a type that cannot be made.
  std::shared_ptr<CoreAction> MakeAction(const Engine::Reflection::TypeInfo& type);
  // Makes room for actions of these types, so that they are placed together.
  void ReserveActions(const std::vector<const Engine::Reflection::TypeInfo*>& types);
  // The live action list itself.
  ActionList& Actions() { return _actions; }
  const ActionList& Actions() const { return _actions; }
  void ClearActionsList() { _actions = ActionList{}; }

  // Repairs port parents, empty actions and dead connections, logging what it fixed.
  void FixGraph();

  // Binds, connects and injects. Runs once, from the creation callback.
  void Wire();
  bool IsWired() const { return _wired; }

  // Takes a node out of the running graph: its input ports are unbound, its output ports
  // lose their listeners, and no port of the entity's nodes reaches it any more. Removing
  // an action and destroying a component do this; the node's memory stays until the
  // entity goes, so a chain that is running through it finds it still there.
  void Detach(Interfaces::ICoreNode& node);

  // Stored form of the actions: written before every store, read after every load.
  void Serialize();
  void Deserialize();
  // Replaces the live actions with new ones made from the current values of the stored
  // fields of `original`'s actions, as storing and loading them would: what is not stored
  // keeps its default, references to engine objects are empty until wiring fills them,
  // and an action whose fields loading would refuse is left out with an error line.
  void CopyActionsFrom(const CoreEntity& original);
  std::vector<SerializedNodeData>& SerializedActions() { return _serializedActions; }

  // "Name (Vorn.Core.Base.CoreEntity)", as the injection error shows it.
  std::string ToString() const;
  int DirtyCount() const { return _dirtyCount; }

  static void Reflect(Engine::Reflection::TypeBuilder<CoreEntity>& t);

 protected:
  void Created() override;
  void Destroyed() override;
  void BeforeStore() override { Serialize(); }
  void AfterLoad() override { Deserialize(); }
  // A copy takes the original's live actions field by field; nothing is written first.
  void BeforeCopy() override {}
  void AfterCopy(const Engine::Component& original) override;

 private:
  class NodeList;
  void BindInputPorts(const NodeList& nodes);
  void BindOutputPorts(const NodeList& nodes);
  void InjectDependencies(const NodeList& nodes);

  // Where the actions are placed; first, so that it goes after them.
  ArenaHandle _arena;
  ActionList _actions;
  // Actions taken out of the list of an entity that is not live yet, kept until it goes;
  // a live one hands them to the application's release list.
  ActionList _removed;
  std::vector<SerializedNodeData> _serializedActions;
  Engine::Vec3 _position{0, 0, 0};
  Engine::Vec3 _scale{1, 1, 1};
  bool _wired = false;
  int _dirtyCount = 0;
};

template <class F>
void CoreEntity::ForEachNode(F&& f) const {
  if (OwnerOrNull()) {
    for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
      Engine::Component& c = Owner().ComponentAt(i);
      if (!c.IsAlive()) continue;
      if (auto* node = dynamic_cast<CoreComponent*>(&c)) f(static_cast<Interfaces::ICoreNode&>(*node));
    }
  }
  for (const auto& action : _actions) {
    if (action) f(static_cast<Interfaces::ICoreNode&>(*action));
  }
}

}  // namespace Vorn::Core::Base
