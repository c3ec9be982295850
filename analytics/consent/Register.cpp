/*
 * Adds the consent screen's three actions to a registry under one module name. When BeginModule
 * answers false, the function leaves without adding anything.
 */
#include "analytics/consent/Register.h"

#include "analytics/consent/GetGDPRState.h"
#include "analytics/consent/OpenURL.h"
#include "analytics/consent/SetUserConsent.h"
#include "engine/reflection/Registry.h"

namespace Vorn::KelvoAnalytics::Consent {

void RegisterAll(Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Vorn.KelvoAnalytics.Consent")) return;
  registry.Add<Actions::GDPR::GetGDPRState>();
  registry.Add<Actions::GDPR::SetUserConsent>();
  registry.Add<Actions::GDPR::OpenURL>();
}

}  // namespace Vorn::KelvoAnalytics::Consent
