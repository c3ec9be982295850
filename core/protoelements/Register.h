#pragma once
// Registers the presentation package (progress bars and their actions).

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Core::Packages::ProtoElements {

void RegisterAll(Engine::Reflection::Registry& registry);

}  // namespace Vorn::Core::Packages::ProtoElements
