#pragma once
// Registers the animator and its controller asset type in a type registry. Called from
// the engine's RegisterAll.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Engine::Animation {
void RegisterAll(Reflection::Registry& registry);
}
