#pragma once
// Registers the models-and-persistence types: records, assets, the repository and its actions.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Orm {
void RegisterAll(Engine::Reflection::Registry& registry);
}
