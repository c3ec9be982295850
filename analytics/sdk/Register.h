#pragma once
// Registration of the SDK services' settings records.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::KelvoAnalytics::Sdk {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::KelvoAnalytics::Sdk
