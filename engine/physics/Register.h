#pragma once
// Registers the physics component types (bodies, colliders, joints) in a type registry.
// Called from the engine's RegisterAll.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Engine::Physics {
void RegisterAll(Reflection::Registry& registry);
}
