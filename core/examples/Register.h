#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Examples {

// The framework's example nodes.
void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::Core::Examples
