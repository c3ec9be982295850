#pragma once
// Registers every type of the core layer (graph framework and standard nodes).

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core {
void RegisterAll(Engine::Reflection::Registry& registry);
}
