#pragma once
// Registers the types of every folder of this layer.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Analytics {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::Analytics
