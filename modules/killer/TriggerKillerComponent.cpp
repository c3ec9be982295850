#include "modules/killer/TriggerKillerComponent.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/SceneObject.h"
#include "modules/killer/TriggerKillerReceiverComponent.h"

namespace Vorn::SimpleTriggerKiller::Components {

bool TriggerKillerComponent::MayKill(const TriggerKillerReceiverComponent& receiver) const {
  if (receiver.isOther) return canKillOther;
  if (receiver.isPlayer) return canKillPlayers;
  return canKillNonPlayers;
}

void TriggerKillerComponent::TriggerEnter(Engine::Collider& other) {
  const Engine::SceneObject& entering = other.Owner();
  if (entering.GetComponent<TriggerKillerComponent>()) return;
  // A receiver switched off is no food for now.
  auto* receiver = entering.GetComponent<TriggerKillerReceiverComponent>();
  if (!receiver || !receiver->IsEnabled() || !MayKill(*receiver)) return;
  KillReceiver(*receiver);
}

void TriggerKillerComponent::KillReceiver(TriggerKillerReceiverComponent& receiver) {
  receiver.Kill(*this);
  // The receiver's graph may have destroyed it by now: its handle then reads empty, but its
  // memory lasts to the end of the frame, so what the kill was worth is still read here.
  lastKilled = &receiver;
  _lastKillPoints = receiver.pointsForKill;
  ++_kills;
  onKill.Invoke(receiver);
  Killed.Invoke();
  // Permission follows isOther first, the event isPlayer first: a receiver marked both is
  // reported as a player.
  if (receiver.isPlayer) {
    onKillPlayer.Invoke();
  } else if (receiver.isOther) {
    onKillOther.Invoke();
  } else {
    onKillNonPlayer.Invoke();
  }
}

void TriggerKillerComponent::Reflect(Core::Base::NodeBuilder<TriggerKillerComponent>& t) {
  using K = TriggerKillerComponent;
  t.Base<Core::Base::CoreComponent>().Group("SimpleTriggerKiller");
  t.Field("canKillPlayers", &K::canKillPlayers);
  t.Field("canKillNonPlayers", &K::canKillNonPlayers);
  t.Field("canKillOther", &K::canKillOther);
  t.Field("onKill", &K::onKill);
  t.Field("onKillPlayer", &K::onKillPlayer);
  t.Field("onKillNonPlayer", &K::onKillNonPlayer);
  t.Field("onKillOther", &K::onKillOther);
  t.Output<&K::Killed>("Killed");
  t.Field("lastKilled", &K::lastKilled).NotStored().ReadOnly();
  t.Internal(&K::_kills);
  t.Internal(&K::_lastKillPoints);
}

}  // namespace Vorn::SimpleTriggerKiller::Components
