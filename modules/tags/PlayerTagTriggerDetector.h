#pragma once
// Reports the player's body entering and leaving its trigger (onPlayerEntered, then
// PlayerEntered; onPlayerExited, then PlayerExited) and remembers the last player seen.
// Victims measure their distance to Player() against detectDistance.

#include "modules/tags/PlayerTag.h"
#include "modules/tags/TagTriggerDetector.h"

namespace Vorn::BaseTags::Components {

class PlayerTagTriggerDetector final : public TagTriggerDetector<PlayerTag> {
 public:
  PlayerTag* Player() const { return Last(); }

  static void Reflect(Core::Base::NodeBuilder<PlayerTagTriggerDetector>& t);
};

}  // namespace Vorn::BaseTags::Components
