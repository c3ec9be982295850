#pragma once
// Registers the engine's own types (objects, components, engine components).

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Engine {
void RegisterAll(Reflection::Registry& registry);
}
