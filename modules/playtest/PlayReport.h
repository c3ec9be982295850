#pragma once
// Prints what a level's steering chain did, for a headless run to show: every `interval`
// seconds of game time a line with the mover's position and "MoveSpeed" (and what its
// animator made of it); Report prints one at once.

#include <string>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/Object.h"
#include "engine/reflection/SettingsCheck.h"
#include "modules/kinematics/KinematicMovable.h"

namespace Vorn::Playtest::Components {

class PlayReport final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<JoysticToRigidbody::Components::KinematicMovable> mover;
  float interval = 1;
  Core::Base::InputCorePort Report;

  void OnReport();
  // The line Report prints.
  std::string Line() const;

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Core::Base::NodeBuilder<PlayReport>& t);

 protected:
  void Configure() override;
  void Update() override;

 private:
  double _next = 0;
};

}  // namespace Vorn::Playtest::Components
