#pragma once
// Registers the models-and-persistence types: records, assets, the repository and its actions.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Orm {
void RegisterTypes(Engine::Reflection::Registry& registry);
}
