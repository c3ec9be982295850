#pragma once
// Where the player is, as a tag detector remembers it: the one place the AI nodes read a
// detector's player from.

#include <optional>

#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::Pathfinding {

// The world position of the last player the detector saw; empty when it saw none (or that
// player is gone).
inline std::optional<Engine::Vec3> KnownPlayerPosition(const BaseTags::Components::PlayerTagTriggerDetector& detector) {
  const auto& player = detector.Player();
  if (!player) return std::nullopt;
  return player->GetTransform().Position();
}

}  // namespace Vorn::Pathfinding
