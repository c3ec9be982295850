#pragma once

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Persistence {

// Installs the authoring form in the scene loader (the folder registers no types).
void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::Core::Persistence
