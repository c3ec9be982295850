/*
 * Switches the shared PathComponent to forward mode, which KinematicMoveAI checks before it looks
 * at path corners.
 */
#include "game/brumo/actions/GeneratePathToPlayer.h"

#include "modules/pathfinding/Player.h"

namespace Game::Brumo::Actions {

bool GeneratePathToPlayer::Action() {
  const std::optional<Vorn::Engine::Vec3> player = Vorn::Pathfinding::KnownPlayerPosition(*_playerTagDetector);
  if (!player) {
    // Fires before the path is touched, so the victim keeps its former target and mode.
    Incorrect.Invoke();
    return false;
  }
  Vorn::Pathfinding::Components::PathComponent& paths = *_pathComponent;
  paths.forwardPath = true;
  // The height is dropped: a player at (3, 2, 5) gives the target (3, 0, 5).
  paths.forwardPoint = Vorn::Engine::Vec3(player->x, 0.0f, player->z);
  // Restarts the corner count, so no index from an earlier walk is left over.
  paths.currentCorner = 0;
  return true;
}

void GeneratePathToPlayer::Reflect(Vorn::Core::Base::NodeBuilder<GeneratePathToPlayer>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Output<&GeneratePathToPlayer::Incorrect>("Incorrect");
  t.Field("_playerTagDetector", &GeneratePathToPlayer::_playerTagDetector).Private();
  t.Field("_pathComponent", &GeneratePathToPlayer::_pathComponent).Private();
}

}  // namespace Game::Brumo::Actions
