/*
 * Builds one log line from the killer's last kill and the current evolution data. Line does the
 * formatting and Action writes the result, using an empty line as the sign that there is nothing
 * to report.
 */
#include "game/brumo/actions/LogEating.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "modules/killer/TriggerKillerReceiverComponent.h"

namespace Game::Brumo::Actions {

std::string LogEating::Line() const {
  const auto& killer = *_triggerKillerComponent;
  if (killer.Kills() == 0) return {};
  const auto& data = _evolutionDataHolder->Data();
  // The reference to the last victim can be empty even after a kill, so the text falls back to
  // "something" while the points still come from the killer.
  const auto* eaten = killer.lastKilled.Get();
  return killer.Owner().Name() + " ate " + (eaten ? "'" + eaten->Owner().Name() + "'" : std::string("something")) +
         " (+" + std::to_string(killer.LastKillPoints()) + "): evolution level " + std::to_string(data.currentLevel) +
         ", " + std::to_string(data.currentLevelPoints) + " of " + std::to_string(data.pointsForNextLevel) + " points";
}

bool LogEating::Action() {
  const std::string line = Line();
  if (line.empty()) return false;
  Vorn::Engine::Log::Info(line);
  return true;
}

void LogEating::Reflect(Vorn::Core::Base::NodeBuilder<LogEating>& t) {
  t.Base<Vorn::Core::Base::CoreAction>().Group("Brumo");
  t.Field("_triggerKillerComponent", &LogEating::_triggerKillerComponent).Private();
  t.Field("_evolutionDataHolder", &LogEating::_evolutionDataHolder).Private();
}

}  // namespace Game::Brumo::Actions
