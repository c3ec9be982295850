// Entry point of the core tests: the core layer joins the test world, every type is
// registered once, then the suite runs.
#include <gtest/gtest.h>

#include "support/CoreLayer.h"
#include "support/World.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Vorn::Testing::AddCoreLayer();
  Vorn::Testing::RegisterAllTypes();
  return RUN_ALL_TESTS();
}
