#pragma once
// Steps the path component to its next corner; when that runs past the last one, fires
// PathEnded (again on every further step) so the graph can pick a new target.

#include "core/base/CoreAction.h"
#include "modules/pathfinding/components/PathComponent.h"

namespace Vorn::Pathfinding::Actions {

class NextCorner final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort PathEnded;

  static void Reflect(Core::Base::NodeBuilder<NextCorner>& t);

 protected:
  bool Action() override;

 private:
  Core::Base::Injected<Components::PathComponent> _pathComponent;
};

}  // namespace Vorn::Pathfinding::Actions
