#pragma once
// What a killer can kill: on the object that owns the receiver's collider. Its category
// flags decide which killers may kill it, pointsForKill what the kill is worth to the
// eater's evolution. Being killed is only reported (onKill with the killer, then Killed);
// hiding, scoring or respawning is the receiver's graph's business.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Object.h"

namespace Vorn::SimpleTriggerKiller::Components {

class TriggerKillerComponent;

class TriggerKillerReceiverComponent final : public Core::Base::CoreComponent {
 public:
  std::int32_t pointsForKill = 1;
  bool isPlayer = false;
  // Takes precedence over isPlayer when a killer asks whether it may kill.
  bool isOther = false;
  Engine::EventList<TriggerKillerComponent&> onKill;
  Core::Base::OutputCorePort Killed;
  // Who killed it last; empty until it is killed (or once that killer is destroyed).
  Engine::Ref<TriggerKillerComponent> killer;

  // killer = `by`; onKill with it; then Killed.
  void Kill(TriggerKillerComponent& by);

  static void Reflect(Core::Base::NodeBuilder<TriggerKillerReceiverComponent>& t);
};

}  // namespace Vorn::SimpleTriggerKiller::Components
