// Entry point of the engine tests: registers the engine's types once, then runs the suite.
#include <gtest/gtest.h>

#include "support/World.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Vorn::Testing::RegisterAllTypes();
  return RUN_ALL_TESTS();
}
