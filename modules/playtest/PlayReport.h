#pragma once
// Prints what a level's steering chain did, for a headless run to show: every `interval`
// seconds of game time a line with the mover's position and "MoveSpeed" (and what its
// animator made of it) and the level's status; Report prints one at once and then the
// counter's amount.

#include <string>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Object.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Playtest::Components {

class PlayReport final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<JoysticToRigidbody::Components::KinematicMovable> mover;
  // Optional: without them the line leaves the status out and Report the counter.
  Engine::Ref<LevelLogic::Models::LevelStateScriptableModel> levelState;
  Engine::Ref<QuantitativeResource::Models::QuantitativeResourceScriptableModel> counter;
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
