#pragma once
// What an entity's stored graph says wrong about itself, found when it is loaded from a
// file rather than when it runs: two nodes with one id (connections only ever reach the
// first), and connections that lead a chain back into itself. An action's Execute runs the
// action and fires its outputs at once, so a ring of actions joined through their Execute
// ports never ends; at run time it is stopped only when the stack is deep. Each finding is
// reported through the load scope with the file, the place and the nodes by type and entry.

#include <string>
#include <vector>

#include "core/base/Interfaces.h"
#include "engine/scene/LoadIssue.h"

namespace Vorn::Core::Base {

class GraphCheck {
 public:
  // A node of the entity and the JSON path of its stored fields in the file (a component's
  // "fields", an action's "SerializedData").
  struct StoredNode {
    Interfaces::ICoreNode* node = nullptr;
    std::string path;
  };

  // `objectName` is the scene object's path, as messages name it.
  static void Check(const std::vector<StoredNode>& nodes, const std::string& objectName, Engine::LoadScope& scope);
};

}  // namespace Vorn::Core::Base
