#pragma once
// A lifecycle handler: fires when the application is paused (sent to the background); nothing on resume.
// Graphs start moving from handlers like this one.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Components {

class QuitHandler final : public Base::CoreComponent {
 public:
  Base::OutputCorePort OnQuit;

  static void Reflect(Base::NodeBuilder<QuitHandler>& t);

 protected:
  void ApplicationPaused(bool paused) override;
};

}  // namespace Vorn::Core::Components
