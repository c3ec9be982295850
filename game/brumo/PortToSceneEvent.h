#pragma once
// The bridge from a graph to event lists: its Reset port raises onCall, so a chain can call
// methods of other components (a mark returning to its pool, a creature's flash). Lives in
// the global namespace, as the scenes name it.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"

class PortToSceneEvent final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Core::Base::InputCorePort Reset;
  Vorn::Engine::EventList<> onCall;

  void CallSceneEvent() { onCall.Invoke(); }

  static void Reflect(Vorn::Core::Base::NodeBuilder<PortToSceneEvent>& t);
};
