#pragma once
// Registration of the consent actions.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::KelvoAnalytics::Consent {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::KelvoAnalytics::Consent
