/*
 * Checks that a Ref to a SceneObject stays true after Destroy until the next Step, then turns
 * false.
 */
#include <gtest/gtest.h>

#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

TEST_F(WorldTest, AHandleReadsEmptyOnceItsObjectIsDestroyed) {
  SceneObject& o = world.Create("Doomed");
  Ref<SceneObject> ref(&o);
  EXPECT_TRUE(ref);
  world.App().Destroy(o);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  world.Step();
  EXPECT_FALSE(ref);
}
