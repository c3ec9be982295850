#pragma once
// An action: a plain object owned by its entity's action list, stored inside the entity.
// Invoking its Execute port runs Action(); when that returns true, OnExecuted fires and
// the chain goes on, depth first. What a chain reads of an action, Execute's bound call
// and OnExecuted's first listener, comes right after the virtual table, and the concrete
// action's own fields right after them, in the same cache line; the identifiers are kept
// in the ports' records.

#include <memory>
#include <string>

#include "core/base/Interfaces.h"
#include "core/base/NodeBuilder.h"
#include "core/base/Ports.h"

namespace Vorn::Core::Base {

class CoreAction : public Interfaces::ICoreNode {
 public:
  CoreAction();
  ~CoreAction() override;
  CoreAction(const CoreAction&) = delete;
  CoreAction& operator=(const CoreAction&) = delete;

  // Bound to ExecuteAction at wiring.
  InputCorePort Execute;
  // Fired when Action() returns true. Its record also holds the action's identity.
  OutputCorePort OnExecuted{OutputCorePort::WithNode{}};

  std::string NodeID() const override { return OnExecuted.Node().nodeID.Text(); }
  const Engine::Identifier& NodeIdentifier() const override { return OnExecuted.Node().nodeID; }
  Engine::Vec2 NodePosition() const override { return OnExecuted.Node().position; }
  void SetNodePosition(const Engine::Vec2& position) override { OnExecuted.Node().position = position; }

  // Runs Action() and, when it succeeds, fires OnExecuted. Wiring calls it through a
  // thunk of the concrete (final) type, so Action() is a direct call there.
  void ExecuteAction() {
    if (Action()) OnExecuted.Invoke();
  }

  static void Reflect(NodeBuilder<CoreAction>& t);

 protected:
  // Does the action's one step; false stops the chain here.
  virtual bool Action() = 0;
};

// What a chain reads of an action and the first fields of the concrete action share one
// cache line.
static_assert(sizeof(CoreAction) <= 56, "the hot part of an action leaves room for its own first fields");

}  // namespace Vorn::Core::Base
