/*
 * Turns trigger contacts into player events. Both callbacks resolve the other collider to a
 * PlayerTag through PlayerOf, ignore the contact when there is none, and otherwise store the tag
 * before raising the event list and then the port.
 */
#include "modules/tags/PlayerTagTriggerDetector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::BaseTags::Components {

PlayerTag* PlayerTagTriggerDetector::PlayerOf(const Engine::Collider& other) const {
  const Engine::Rigidbody* body = other.Body();
  if (body == nullptr) return nullptr;
  return body->Owner().GetComponent<PlayerTag>();
}

void PlayerTagTriggerDetector::TriggerEnter(Engine::Collider& other) {
  PlayerTag* player = PlayerOf(other);
  if (player == nullptr) return;
  // Stored before the events, so a listener that asks for the player already gets this one.
  _player.Reset(player);
  onPlayerEntered.Invoke();
  PlayerEntered.Invoke();
}

void PlayerTagTriggerDetector::TriggerExit(Engine::Collider& other) {
  PlayerTag* player = PlayerOf(other);
  if (player == nullptr) return;
  _player.Reset(player);
  onPlayerExited.Invoke();
  PlayerExited.Invoke();
}

void PlayerTagTriggerDetector::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // The names repeat those registered in Reflect and have to change along with them.
  onPlayerEntered.CheckEntries("onPlayerEntered", problems);
  onPlayerExited.CheckEntries("onPlayerExited", problems);
}

void PlayerTagTriggerDetector::Reflect(Core::Base::NodeBuilder<PlayerTagTriggerDetector>& t) {
  t.Name("Vorn.BaseTags.Components.PlayerTagTriggerDetector")
      .Base<Core::Base::CoreComponent>()
      .Group("BaseTags")
      .With(Engine::Reflection::SettingsCheck::Of<&PlayerTagTriggerDetector::CheckSettings>());
  // The trigger callbacks do not read this distance; it is a setting for those who measure against
  // the remembered player, such as CheckPlayerDistance.
  t.Field("detectDistance", &PlayerTagTriggerDetector::detectDistance).AtLeast(0);
  t.Field("onPlayerEntered", &PlayerTagTriggerDetector::onPlayerEntered);
  t.Field("onPlayerExited", &PlayerTagTriggerDetector::onPlayerExited);
  t.Output<&PlayerTagTriggerDetector::PlayerEntered>("PlayerEntered");
  t.Output<&PlayerTagTriggerDetector::PlayerExited>("PlayerExited");
  // Filled by trigger contacts at run time, so it is exposed for reading but not stored.
  t.Field("Player", &PlayerTagTriggerDetector::_player).NotStored().ReadOnly();
}

}  // namespace Vorn::BaseTags::Components
