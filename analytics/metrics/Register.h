#pragma once
// Registration of the analytics reporter, the level record and the report actions.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::KelvoAnalytics::Metrics {

void RegisterAll(Engine::Reflection::Registry& registry);
// The analytics timer, as in a fresh process.
void ResetProcessState();

}  // namespace Vorn::KelvoAnalytics::Metrics
