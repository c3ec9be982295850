#pragma once
// Registration of the ad mediation component, the placement components and the advert
// actions.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::KelvoAnalytics::Ads {

void RegisterAll(Engine::Reflection::Registry& registry);
// The process-wide state of the component and of the interstitial pacing, as in a fresh
// process.
void ResetProcessState();

}  // namespace Vorn::KelvoAnalytics::Ads
