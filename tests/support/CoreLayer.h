#pragma once
// Adds the core layer to the test world: the core types and the test nodes join the
// registry, and each World's store becomes the data assets' preference store while the
// world exists. The core tests' main calls it before anything else.

namespace Vorn::Testing {

void AddCoreLayer();

}  // namespace Vorn::Testing
