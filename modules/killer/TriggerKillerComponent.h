#pragma once
// The killer: on an object with a trigger collider (a creature's mouth), it kills every
// receiver that enters the trigger and whose category its settings allow, then reports the
// kill (onKill with the receiver, Killed, and the category's list). Killers never kill
// killers, and what carries no receiver is not food.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Object.h"

namespace Vorn::SimpleTriggerKiller::Components {

class TriggerKillerReceiverComponent;

class TriggerKillerComponent final : public Core::Base::CoreComponent {
 public:
  bool canKillPlayers = true;
  // Receivers marked neither isPlayer nor isOther.
  bool canKillNonPlayers = true;
  bool canKillOther = false;
  Engine::EventList<TriggerKillerReceiverComponent&> onKill;
  Engine::EventList<> onKillPlayer;
  Engine::EventList<> onKillNonPlayer;
  Engine::EventList<> onKillOther;
  Core::Base::OutputCorePort Killed;
  // The receiver killed last; empty before the first kill (or once it is destroyed).
  Engine::Ref<TriggerKillerReceiverComponent> lastKilled;

  // Whether the settings allow killing `receiver`: isOther asks canKillOther, else isPlayer
  // asks canKillPlayers, else canKillNonPlayers.
  bool MayKill(const TriggerKillerReceiverComponent& receiver) const;
  // Kills made so far, and what the last one was worth (its receiver's pointsForKill when
  // it was killed), kept even when the receiver's graph destroyed it at once.
  std::int64_t Kills() const { return _kills; }
  std::int32_t LastKillPoints() const { return _lastKillPoints; }

  static void Reflect(Core::Base::NodeBuilder<TriggerKillerComponent>& t);

 protected:
  void TriggerEnter(Engine::Collider& other) override;

 private:
  void KillReceiver(TriggerKillerReceiverComponent& receiver);

  std::int64_t _kills = 0;
  std::int32_t _lastKillPoints = 0;
};

}  // namespace Vorn::SimpleTriggerKiller::Components
