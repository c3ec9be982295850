/*
 * Passes the player's position to the victim pool when a graph asks for it, first to fill the pool
 * and later to update it. Both references are required at configuration and looked up again on
 * each call, so a pool or player that has since gone makes the call do nothing.
 */
#include "game/brumo/components/VictimPoolHandler.h"

#include "engine/runtime/Errors.h"

namespace Game::Brumo::Components {

void VictimPoolHandler::Configure() {
  if (!victimPool) throw Vorn::Engine::ConfigurationError("victimPool is not set");
  if (!player) throw Vorn::Engine::ConfigurationError("player is not set");
}

void VictimPoolHandler::InitPool() {
  VictimPool* pool = victimPool.Get();
  const Vorn::Engine::Transform* creature = player.Get();
  // A pool that is already initialised is left alone, and Initialized does not fire again.
  if (pool == nullptr || creature == nullptr || pool->Initialized()) return;
  pool->InitPool(creature->Position());
  // Comes after the pool's own InitPool has returned, so listeners find it done.
  Initialized.Invoke();
}

void VictimPoolHandler::UpdateVictimPool() {
  VictimPool* pool = victimPool.Get();
  const Vorn::Engine::Transform* creature = player.Get();
  if (pool == nullptr || creature == nullptr) return;
  pool->UpdatePool(creature->Position());
}

void VictimPoolHandler::Reflect(Vorn::Core::Base::NodeBuilder<VictimPoolHandler>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("victimPool", &VictimPoolHandler::victimPool);
  t.Field("player", &VictimPoolHandler::player);
  t.Input<&VictimPoolHandler::Init, &VictimPoolHandler::InitPool>("Init");
  t.Input<&VictimPoolHandler::UpdatePool, &VictimPoolHandler::UpdateVictimPool>("UpdatePool");
  t.Output<&VictimPoolHandler::Initialized>("Initialized");
}

}  // namespace Game::Brumo::Components
