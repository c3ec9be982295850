#pragma once
// Reports the player entering and leaving the trigger volume of its scene object (or of a
// body it rides on) and remembers the last player seen, also after it left: distance checks
// and the player-approach actions read `Player` long after the trigger fired. Only colliders
// attached to a rigid body count; the tag is looked up on the body's object.

#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/ui/EventList.h"
#include "modules/tags/PlayerTag.h"

namespace Vorn::BaseTags::Components {

class PlayerTagTriggerDetector final : public Core::Base::CoreComponent {
 public:
  float detectDistance = 5;
  Engine::Ui::EventList onPlayerEntered;
  Engine::Ui::EventList onPlayerExited;
  Core::Base::OutputCorePort PlayerEntered;
  Core::Base::OutputCorePort PlayerExited;

  // The last player seen entering or leaving; empty before the first and once it is gone.
  PlayerTag* Player() const { return _player.Get(); }

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Core::Base::NodeBuilder<PlayerTagTriggerDetector>& t);

 protected:
  void TriggerEnter(Engine::Collider& other) override;
  void TriggerExit(Engine::Collider& other) override;

 private:
  PlayerTag* PlayerOf(const Engine::Collider& other) const;

  Engine::Ref<PlayerTag> _player;
};

}  // namespace Vorn::BaseTags::Components
