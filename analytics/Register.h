#pragma once
// Registers the types of every folder of this layer.

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Analytics {

void RegisterAll(Engine::Reflection::Registry& registry);
// The layer's process-wide state (the ad component's instance and relay lists, the banner
// flag, the interstitial pacing offsets, the analytics timer, the process's own SDKs) as in
// a fresh process. For tests, which run many games in one process; a game never calls it.
void ResetProcessState();

}  // namespace Vorn::Analytics
