/*
 * Wires the Reset port to CallSceneEvent and also exposes that method by name, so event lists can
 * call it.
 */
#include "game/brumo/PortToSceneEvent.h"

void PortToSceneEvent::Reflect(Vorn::Core::Base::NodeBuilder<PortToSceneEvent>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Input<&PortToSceneEvent::Reset, &PortToSceneEvent::CallSceneEvent>("Reset");
  t.Field("onCall", &PortToSceneEvent::onCall);
  t.Method<&PortToSceneEvent::CallSceneEvent>("CallSceneEvent");
}
