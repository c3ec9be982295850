/*
 * Records who killed the receiver and reports it to listeners; the object itself is left as it is.
 */
#include "modules/killer/TriggerKillerReceiverComponent.h"

#include "modules/killer/TriggerKillerComponent.h"

namespace Vorn::SimpleTriggerKiller::Components {

void TriggerKillerReceiverComponent::Kill(TriggerKillerComponent& by) {
  // Stored before the events fire, so whatever listens to Killed, which carries no argument, can
  // already read the killer. A repeated kill overwrites it and fires both again.
  killer = &by;
  onKill.Invoke(by);
  Killed.Invoke();
}

void TriggerKillerReceiverComponent::Reflect(Core::Base::NodeBuilder<TriggerKillerReceiverComponent>& t) {
  using R = TriggerKillerReceiverComponent;
  t.Base<Core::Base::CoreComponent>().Group("SimpleTriggerKiller");
  t.Field("pointsForKill", &R::pointsForKill).AtLeast(0);
  t.Field("isPlayer", &R::isPlayer);
  t.Field("isOther", &R::isOther);
  t.Field("onKill", &R::onKill);
  t.Output<&R::Killed>("Killed");
  t.Field("killer", &R::killer).NotStored().ReadOnly();
  t.Method<&R::Kill>("Kill");
}

}  // namespace Vorn::SimpleTriggerKiller::Components
