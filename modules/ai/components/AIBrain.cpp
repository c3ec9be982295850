/*
 * Describes the state field and attaches a check that reports a number outside the enum and puts
 * Roaming in its place.
 */
#include "modules/ai/components/AIBrain.h"

#include <string>

namespace Vorn::SimpleAI::Components {

void AIBrain::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  const auto value = static_cast<std::int32_t>(state);
  // The enum can hold any 32-bit number, so a 7 can get this far. The bound 5 is Escape, the
  // highest state: a state added after it needs a higher bound, or it would be turned into
  // Roaming.
  if (value < 0 || value > 5) {
    problems.push_back({"state", "unknown state " + std::to_string(value) +
                                     "; expected 0 (Roaming), 1 (Fighting), 2 (HealSearching), 3 (AmmoSearching), "
                                     "4 (Stopped) or 5 (Escape); Roaming is kept"});
    state = States::Roaming;
  }
}

void AIBrain::Reflect(Core::Base::NodeBuilder<AIBrain>& t) {
  t.Base<Core::Base::CoreComponent>()
      .Group("SimpleAI")
      .With(Engine::Reflection::SettingsCheck::Of<&AIBrain::CheckSettings>());
  t.Field("state", &AIBrain::state);
}

}  // namespace Vorn::SimpleAI::Components
