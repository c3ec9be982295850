#pragma once
// Registration of the advert and analytics vocabulary.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::KelvoAnalytics::Types {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::KelvoAnalytics::Types
