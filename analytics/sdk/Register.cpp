/*
 * Registers the three ad network settings records with the reflection registry, or nothing when
 * BeginModule returns false for the module.
 */
#include "analytics/sdk/Register.h"

#include "analytics/sdk/AdNetworkSettings.h"
#include "engine/reflection/Registry.h"

namespace Vorn::KelvoAnalytics::Sdk {

void RegisterAll(Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Vorn.KelvoAnalytics.Sdk")) return;
  registry.Add<AdLoadFailure>();
  registry.Add<AdFormatSettings>();
  registry.Add<AdNetworkSettings>();
}

}  // namespace Vorn::KelvoAnalytics::Sdk
