#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Actions {

// The standard actions.
void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::Core::Actions
