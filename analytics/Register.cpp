#include "analytics/Register.h"

#include "analytics/ads/Register.h"
#include "analytics/consent/Register.h"
#include "analytics/metrics/Register.h"
#include "analytics/sdk/Register.h"
#include "analytics/sdk/Services.h"
#include "analytics/types/Register.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Analytics {

// Each folder of the layer adds its RegisterAll call here, below the folders it uses.
void RegisterAll(Engine::Reflection::Registry& registry) {
  KelvoAnalytics::Types::RegisterAll(registry);
  KelvoAnalytics::Sdk::RegisterAll(registry);
  KelvoAnalytics::Ads::RegisterAll(registry);
  KelvoAnalytics::Metrics::RegisterAll(registry);
  KelvoAnalytics::Consent::RegisterAll(registry);
}

void ResetProcessState() {
  KelvoAnalytics::Ads::ResetProcessState();
  KelvoAnalytics::Metrics::ResetProcessState();
  KelvoAnalytics::Sdk::Services::ResetOwn();
}

}  // namespace Vorn::Analytics
