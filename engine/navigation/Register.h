#pragma once
// Registers the navigation component types (mesh sources) in a type registry. Called from
// the engine's RegisterAll.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Engine::Navigation {
void RegisterAll(Reflection::Registry& registry);
}
