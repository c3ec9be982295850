#pragma once
// Adds the core layer to the test world: the core types and the test nodes join the
// registry, and each World's store becomes the data assets' preference store while the
// world exists. The core tests' main calls it before anything else.

#include <functional>

namespace Vorn::Engine::Reflection {
class Registry;
}

namespace Vorn::Testing {

void AddCoreLayer();

// The main of a layer above core: the core layer, then `registerTypes` (the layer's types
// and those of the layers under it), every type registered once, then the suite.
int RunLayerTests(int argc, char** argv, std::function<void(Engine::Reflection::Registry&)> registerTypes);

}  // namespace Vorn::Testing
