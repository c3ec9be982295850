#pragma once
// On an object with a renderer: onVisible is raised when the main camera starts to see the
// renderer, onInvisible when it no longer does (deactivation included).

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"

namespace Game::Brumo::Components {

class CameraVisibleHandler final : public Vorn::Core::Base::CoreComponent {
 public:
  Vorn::Engine::EventList<> onVisible;
  Vorn::Engine::EventList<> onInvisible;

  static void Reflect(Vorn::Core::Base::NodeBuilder<CameraVisibleHandler>& t);

 protected:
  void BecameVisible() override { onVisible.Invoke(); }
  void BecameInvisible() override { onInvisible.Invoke(); }
};

}  // namespace Game::Brumo::Components
