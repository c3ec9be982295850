// Transform math: Euler order, world/local conversions through rotated, scaled and nested
// parents, reparenting, translate/rotate spaces, look rotations and point transforms.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/runtime/Math.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

constexpr float Tolerance = 1e-4f;

std::string Show(const Vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = Tolerance) {
  // The length of the difference is compared, so the tolerance bounds the three components
  // together. A NaN component makes the comparison false and counts as a failure.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
  // The angle between the rotations is compared, not the four components, which would differ in
  // sign between q and -q. A NaN angle fails here too.
  const float angle = Math::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// The axis may have any length, as in {1, 1, 0}, but not zero: normalizing a zero vector gives
// NaN.
Quat About(const Vec3& axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace

// --- Euler angles ----------------------------------------------------------------------

TEST(EulerAngles, AreAppliedAboutZThenXThenY) {
  // The z turn acts first, so it is the rightmost factor.
  const Quat expected = About(Math::Up, 30) * About(Math::Right, 40) * About(Math::Forward, 50);
  // The vector holds the angles by axis, {x, y, z}, not in the order they act: here x is 40, y is
  // 30 and z is 50.
  EXPECT_TRUE(SameRotation(Math::FromEuler({40, 30, 50}), expected));

  // A vector on +x: z turns it toward +y, x turns +y toward +z, y then swings it about up.
  const Vec3 turned = Math::FromEuler({90, 90, 90}) * Math::Right;
  // z 90: +x -> +y. x 90: +y -> +z. y 90: +z -> +x.
  EXPECT_TRUE(Near(turned, Math::Right));
}

TEST(EulerAngles, FollowTheAxisConventions) {
  // +y up, +z forward, +x right; a positive turn about y carries forward toward right.
  EXPECT_TRUE(Near(Math::FromEuler({0, 90, 0}) * Math::Forward, Math::Right));
  // A positive turn about x carries up toward forward, and so forward toward down.
  EXPECT_TRUE(Near(Math::FromEuler({90, 0, 0}) * Math::Forward, -Math::Up));
  EXPECT_TRUE(Near(Math::FromEuler({0, 0, 90}) * Math::Right, Math::Up));
}

TEST(EulerAngles, ToEulerGivesTheSameRotationBackOverATableOfAngles) {
  // Several triples name one rotation: {x, y, z} and {180 - x, y + 180, z + 180} are the same, so
  // {120, 200, 300} is also {60, 20, 120}. That is why the loop compares rotations and not angles.
  // The entries near 89 and 90 come close to the lock, where small rounding errors in the
  // quaternion turn into large errors in the angles.
  const Vec3 table[] = {
      {0, 0, 0},
      {10, 20, 30},
      {-10, -20, -30},
      {45, 0, 0},
      {0, 45, 0},
      {0, 0, 45},
      {89, 10, 20},
      {-89, 10, 20},
      {89.5f, 30, 40},
      {-89.5f, 30, 40},
      {89.99f, 30, 40},
      {120, 200, 300},
      {180, 0, 0},
      {0, 180, 0},
      {0, 0, 180},
      {359, 359, 359},
      {270, 45, 10},
      {30, -170, 170},
      // Gimbal lock: x at +-90 leaves y and z about the same axis.
      {90, 0, 0},
      {90, 30, 0},
      {90, 30, 40},
      {-90, 30, 40},
      {270, 10, 80},
      {90, 0, 90},
  };
  for (const Vec3& angles : table) {
    SCOPED_TRACE("angles " + Show(angles));
    const Quat q = Math::FromEuler(angles);
    const Vec3 back = Math::ToEuler(q);
    EXPECT_TRUE(SameRotation(Math::FromEuler(back), q, 0.02f)) << "ToEuler gave " << Show(back);
    // Whatever triple comes back, its angles lie in [0, 360): a turn of -10 has to read as 350,
    // and a full turn as 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

TEST(EulerAngles, ToEulerKeepsTheAnglesThemselvesAwayFromTheLock) {
  // In each row x is less than 90 degrees from level (300 is -60) and the angles already lie in
  // [0, 360), so no other triple competes and the angles themselves must come back.
  const Vec3 table[] = {{10, 20, 30}, {45, 135, 300}, {300, 10, 200}, {0, 270, 0}, {80, 350, 5}};
  for (const Vec3& angles : table) {
    SCOPED_TRACE("angles " + Show(angles));
    EXPECT_TRUE(Near(Math::ToEuler(Math::FromEuler(angles)), angles, 1e-2f));
  }
}

TEST(EulerAngles, ToEulerPutsTheWholeTurnIntoYAtTheLock) {
  // With x at 90 the z turn acts about the y axis in reverse, so the rotation depends on y - z
  // alone: {90, 40, 10} is the same as {90, 30, 0}. ToEuler has to pick one of these, and the pick
  // has z at 0.
  const Vec3 back = Math::ToEuler(Math::FromEuler({90, 30, 0}));
  EXPECT_TRUE(Near(back, {90, 30, 0}, 1e-2f));
}

// --- world and local ------------------------------------------------------------------

TEST_F(WorldTest, WorldPoseComposesRotatedScaledAndNestedParents) {
  SceneObject& root = world.Create("Root");
  root.GetTransform().SetLocalPosition({10, 0, 0});
  root.GetTransform().SetLocalRotation(About(Math::Up, 90));
  root.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& middle = root.CreateChild("Middle");
  middle.GetTransform().SetLocalPosition({0, 0, 1});  // 2 forward in root space -> +x in the world
  middle.GetTransform().SetLocalRotation(About(Math::Right, 90));
  SceneObject& leaf = middle.CreateChild("Leaf");
  leaf.GetTransform().SetLocalPosition({0, 1, 0});

  const Transform& m = middle.GetTransform();
  // A parent's scale acts first, then its turn, then its offset: (0, 0, 1) -> (0, 0, 2) -> (2, 0,
  // 0) -> (12, 0, 0).
  EXPECT_TRUE(Near(m.Position(), {12, 0, 0}));
  EXPECT_TRUE(SameRotation(m.Rotation(), About(Math::Up, 90) * About(Math::Right, 90)));
  EXPECT_TRUE(Near(m.LossyScale(), {2, 2, 2}));

  // Leaf: up one unit in middle space; middle's x turn carries up to forward, root's y turn
  // carries forward to +x, and the root's scale doubles it.
  const Transform& l = leaf.GetTransform();
  // The leaf lies 2 along +x from the middle at x = 12, which makes 14.
  EXPECT_TRUE(Near(l.Position(), {14, 0, 0}));
  EXPECT_TRUE(Near(l.Up(), {1, 0, 0}));

  // Setting the world pose writes the local values that give it back.
  leaf.GetTransform().SetPosition({12, 4, 0});
  EXPECT_TRUE(Near(leaf.GetTransform().Position(), {12, 4, 0}));
  // The local position is the world point seen from the parent. The point is (0, 4, 0) away from
  // the middle; undoing the root's turn leaves it, halving for the scale gives (0, 2, 0), and
  // undoing the middle's x turn gives (0, 0, -2).
  EXPECT_TRUE(Near(leaf.GetTransform().LocalPosition(), middle.GetTransform().InverseTransformPoint({12, 4, 0})));
  const Quat target = About({1, 1, 0}, 33);
  leaf.GetTransform().SetRotation(target);
  EXPECT_TRUE(SameRotation(leaf.GetTransform().Rotation(), target));
  leaf.GetTransform().SetEulerAngles({10, 20, 30});
  // These angles are away from the lock and within [0, 360), so they can be compared directly,
  // with the wider tolerance that going through quaternions needs.
  EXPECT_TRUE(Near(leaf.GetTransform().EulerAngles(), {10, 20, 30}, 1e-2f));
}

TEST_F(WorldTest, TransformPointAndInverseTransformPointAreInverses) {
  SceneObject& root = world.Create("Root");
  root.GetTransform().SetLocalPosition({1, 2, 3});
  root.GetTransform().SetLocalRotation(About({0.3f, 1, 0.2f}, 70));
  // An uneven scale above a rotated child gives the child a shear that no single rotation and
  // scale can hold, so points have to pass through each level of the chain to come back right.
  root.GetTransform().SetLocalScale({2, 3, 0.5f});
  SceneObject& child = root.CreateChild("Child");
  child.GetTransform().SetLocalPosition({-1, 0.5f, 2});
  child.GetTransform().SetLocalRotation(About(Math::Forward, -40));

  const Transform& t = child.GetTransform();
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, -2, 7}};
  for (const Vec3& p : points) {
    SCOPED_TRACE(Show(p));
    // Both orders are checked because each function has to undo the other; the tolerance is wider
    // since the scales stretch rounding errors along with the points.
    EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f));
    EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(p)), p, 1e-3f));
  }
  EXPECT_TRUE(Near(t.TransformPoint({0, 0, 0}), t.Position()));
  // A point one unit along the child's own x ends up along its right, scaled by the root.
  const Vec3 expected = root.GetTransform().TransformPoint(child.GetTransform().LocalPosition() +
                                                           child.GetTransform().LocalRotation() * Vec3(1, 0, 0));
  EXPECT_TRUE(Near(t.TransformPoint({1, 0, 0}), expected, 1e-3f));
}

// --- reparenting ------------------------------------------------------------------------

TEST_F(WorldTest, SetParentKeepsTheWorldPoseWhenAsked) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetLocalPosition({5, 0, 0});
  parent.GetTransform().SetLocalRotation(About(Math::Up, 90));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& object = world.Create("Object");
  object.GetTransform().SetLocalPosition({1, 2, 3});
  object.GetTransform().SetLocalRotation(About(Math::Right, 30));
  object.GetTransform().SetLocalScale({4, 4, 4});

  object.SetParent(&parent, true);
  ASSERT_EQ(object.Parent(), &parent);
  // The local position has to change for the world position to stay: (1, 2, 3) is (-4, 2, 3) from
  // the parent, (-3, 2, -4) with the parent's turn undone, and (-1.5, 1, -2) with its scale
  // divided out.
  EXPECT_TRUE(Near(object.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(object.GetTransform().Rotation(), About(Math::Right, 30)));
  EXPECT_TRUE(Near(object.GetTransform().LossyScale(), {4, 4, 4}));
  // The parent's scale of 2 is divided out: 4 / 2 = 2.
  EXPECT_TRUE(Near(object.GetTransform().LocalScale(), {2, 2, 2}));

  // Back to the root keeps it too.
  object.SetParent(nullptr, true);
  EXPECT_EQ(object.Parent(), nullptr);
  // Without a parent the local values are the world values, so the trip there and back must end at
  // the starting numbers.
  EXPECT_TRUE(Near(object.GetTransform().LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(object.GetTransform().LocalScale(), {4, 4, 4}));
}

TEST_F(WorldTest, SetParentWithoutKeepingTheWorldPoseKeepsTheLocalValues) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetLocalPosition({5, 0, 0});
  parent.GetTransform().SetLocalRotation(About(Math::Up, 90));
  SceneObject& object = world.Create("Object");
  object.GetTransform().SetLocalPosition({0, 0, 1});

  object.GetTransform().SetParent(&parent.GetTransform(), false);
  EXPECT_TRUE(Near(object.GetTransform().LocalPosition(), {0, 0, 1}));
  // The untouched local offset is now read in the parent's space: (0, 0, 1) turns to (1, 0, 0),
  // and the parent's 5 is added.
  EXPECT_TRUE(Near(object.GetTransform().Position(), {6, 0, 0}));
}

TEST_F(WorldTest, SetParentRefusesADescendant) {
  SceneObject& a = world.Create("A");
  SceneObject& b = a.CreateChild("B");
  // Accepting this would close a loop, a under b under a, with no root to compute a world pose
  // from. The refusal has to leave both links as they were and say so in the log.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_TRUE(world.LogLines().Contains("descendant"));
}

// --- translate and rotate -------------------------------------------------------------

TEST_F(WorldTest, TranslateMovesAlongOwnAxesInSelfAndAlongWorldAxesInWorld) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetLocalRotation(About(Math::Up, 90));
  SceneObject& object = parent.CreateChild("Object");
  object.GetTransform().SetLocalRotation(About(Math::Up, 90));  // faces -x in the world

  object.GetTransform().Translate({0, 0, 1}, Space::Self);
  // The two quarter turns about up add to a half turn, so the object's own forward is -z in the
  // world.
  EXPECT_TRUE(Near(object.GetTransform().Position(), {0, 0, -1}));
  object.GetTransform().Translate({0, 0, 1}, Space::World);
  // A step along world +z takes back the step along the object's own forward, whatever the
  // parent's turn.
  EXPECT_TRUE(Near(object.GetTransform().Position(), {0, 0, 0}));
  object.GetTransform().Translate({2, 0, 0}, Space::World);
  // Had the parent's turn leaked in, this step along world x would have ended up on the z axis.
  EXPECT_TRUE(Near(object.GetTransform().Position(), {2, 0, 0}));
}

TEST_F(WorldTest, RotateTurnsAboutOwnAxesInSelfAndAboutWorldAxesInWorld) {
  SceneObject& object = world.Create("Object");
  Transform& t = object.GetTransform();
  t.SetRotation(About(Math::Forward, 90));  // own x now points up

  t.Rotate(Vec3(90, 0, 0), Space::Self);  // about own x (world up)
  // A turn about an own axis is multiplied on the right, so it acts before the rotation already
  // there.
  EXPECT_TRUE(SameRotation(t.Rotation(), About(Math::Forward, 90) * About(Math::Right, 90)));
  EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));

  t.SetRotation(About(Math::Forward, 90));
  t.Rotate(Vec3(90, 0, 0), Space::World);  // about world x
  // A turn about a world axis is multiplied on the left and acts last. The same angles in the
  // other order give a different forward, which is what tells the two spaces apart.
  EXPECT_TRUE(SameRotation(t.Rotation(), About(Math::Right, 90) * About(Math::Forward, 90)));
  EXPECT_TRUE(Near(t.Forward(), {0, -1, 0}));

  // The quaternion's arguments are w, x, y, z, so this is the identity.
  t.SetRotation(Quat(1, 0, 0, 0));
  t.Rotate(Math::Up, 90, Space::Self);
  EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
}

TEST_F(WorldTest, RotateInWorldSpaceUnderARotatedParentUsesWorldAxes) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetLocalRotation(About(Math::Right, 90));
  SceneObject& child = parent.CreateChild("Child");
  child.GetTransform().Rotate(Vec3(0, 90, 0), Space::World);
  // The world turn goes to the left of the whole world rotation, parent included; putting it to
  // the left of the local rotation would turn the child about the parent's tilted y axis.
  EXPECT_TRUE(SameRotation(child.GetTransform().Rotation(), About(Math::Up, 90) * About(Math::Right, 90)));
  child.GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
  child.GetTransform().Rotate(Vec3(0, 90, 0), Space::Self);
  // From an identity local rotation a turn about the own y axis is the whole local rotation, and
  // the parent's tilt does not enter it.
  EXPECT_TRUE(SameRotation(child.GetTransform().LocalRotation(), About(Math::Up, 90)));
}

TEST_F(WorldTest, RotateAroundSwingsPositionAndTurnsRotationAboutAWorldPoint) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetLocalPosition({0, 5, 0});
  SceneObject& object = parent.CreateChild("Object");
  object.GetTransform().SetPosition({2, 0, 0});
  object.GetTransform().RotateAround({1, 0, 0}, Math::Up, 90);
  // The offset from the pivot, (1, 0, 0), swings to (0, 0, -1), and adding the pivot back gives
  // (1, 0, -1). The parent's offset of 5 must not show, since the pivot is a world point.
  EXPECT_TRUE(Near(object.GetTransform().Position(), {1, 0, -1}));
  EXPECT_TRUE(Near(object.GetTransform().Forward(), {1, 0, 0}));

  object.GetTransform().SetPositionAndRotation({3, 3, 3}, About(Math::Right, 90));
  EXPECT_TRUE(Near(object.GetTransform().Position(), {3, 3, 3}));
  // Directions take the rotation but not the position: the object stands at (3, 3, 3) and forward
  // still maps to a plain unit vector.
  EXPECT_TRUE(Near(object.GetTransform().TransformDirection(Math::Forward), {0, -1, 0}));
  EXPECT_TRUE(Near(object.GetTransform().InverseTransformDirection({0, -1, 0}), Math::Forward));
  EXPECT_TRUE(SameRotation(Math::AngleAxis(30, {0, 0, 0}), Quat(1, 0, 0, 0))) << "no axis, no turn";
}

// --- look rotation ----------------------------------------------------------------------

TEST(LookRotation, PointsForwardAtTheDirectionWithUpTowardWorldUp) {
  // The directions have different lengths, so the result must not depend on length. The last one
  // is almost straight down, close to the case where right is no longer defined.
  const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.01f}};
  for (const Vec3& d : directions) {
    SCOPED_TRACE(Show(d));
    const Quat q = Math::LookRotation(d, Math::Up);
    EXPECT_TRUE(Near(q * Math::Forward, glm::normalize(d)));
    const Vec3 up = q * Math::Up;
    const Vec3 right = q * Math::Right;
    EXPECT_NEAR(right.y, 0.0f, Tolerance) << "right stays level";
    // For the nearly vertical direction up.y is just about 0.01, so rounding gets a little room
    // below zero.
    EXPECT_GE(up.y, -Tolerance) << "up leans toward world up";
    EXPECT_TRUE(Near(glm::cross(up, q * Math::Forward), right)) << "left-handed basis: right = up x forward";
  }
}

TEST(LookRotation, HandlesDegenerateDirections) {
  // A zero direction names no way to face, and the answer is no turn rather than the NaN that
  // normalizing it would give.
  EXPECT_TRUE(SameRotation(Math::LookRotation({0, 0, 0}), Quat(1, 0, 0, 0)));
  // Straight up: any level right will do, but forward must be up.
  const Quat q = Math::LookRotation(Math::Up, Math::Up);
  // With forward parallel to up their cross product is zero, and normalizing that for the right
  // axis would give NaN; the finite check shows that this case takes another way.
  EXPECT_TRUE(Math::IsFinite(q));
  EXPECT_TRUE(Near(q * Math::Forward, Math::Up));
  // A custom world up.
  const Quat sideways = Math::LookRotation(Math::Forward, Math::Right);
  // Forward and the given up are perpendicular here, so up can be met exactly and not just leaned
  // toward.
  EXPECT_TRUE(Near(sideways * Math::Up, Math::Right));
}

TEST_F(WorldTest, LookAtTurnsTheObjectTowardTheTarget) {
  SceneObject& parent = world.Create("Parent");
  parent.GetTransform().SetLocalRotation(About(Math::Up, 45));
  SceneObject& eye = parent.CreateChild("Eye");
  eye.GetTransform().SetPosition({1, 1, 1});
  SceneObject& target = world.Create("Target");
  target.GetTransform().SetPosition({1, 1, 5});

  eye.GetTransform().LookAt(target.GetTransform());
  // Target and eye are world points, (0, 0, 4) apart, so the parent's 45 degrees have to be taken
  // out of the local rotation for forward to come out as +z.
  EXPECT_TRUE(Near(eye.GetTransform().Forward(), {0, 0, 1}));
  EXPECT_TRUE(Near(eye.GetTransform().Up(), {0, 1, 0}));

  eye.GetTransform().LookAt({4, 1, 1});
  EXPECT_TRUE(Near(eye.GetTransform().Forward(), {1, 0, 0}));

  // Looking at its own position changes nothing.
  const Quat before = eye.GetTransform().Rotation();
  eye.GetTransform().LookAt(eye.GetTransform().Position());
  // The eye faces +x at this point, so a zero direction handled as the identity rotation, the way
  // LookRotation does it, would show up as a change.
  EXPECT_TRUE(SameRotation(eye.GetTransform().Rotation(), before));
}

// --- other helpers -------------------------------------------------------------------

TEST(MathHelpers, RotateTowardsMoveTowardsAndRepeat) {
  const Quat from(1, 0, 0, 0);
  const Quat to = About(Math::Up, 90);
  // The third argument is a limit in degrees: 30 of the 90 are covered.
  EXPECT_NEAR(Math::Angle(from, Math::RotateTowards(from, to, 30)), 30.0f, 1e-2f);
  // A limit larger than the angle left stops at the target and does not run past it.
  EXPECT_TRUE(SameRotation(Math::RotateTowards(from, to, 200), to));
  // The short way round even when the quaternions have opposite signs.
  EXPECT_NEAR(Math::Angle(from, Math::RotateTowards(from, -to, 30)), 30.0f, 1e-2f);

  EXPECT_TRUE(Near(Math::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
  // The same holds for points: with 1 left to go, a limit of 3 moves 1.
  EXPECT_TRUE(Near(Math::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}));

  EXPECT_FLOAT_EQ(Math::Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Math::Repeat(-10, 360), 350);
  // Adding 360 to -1e-7 rounds to exactly 360 in a float, which lies outside the half-open range,
  // so a plain wrap is not enough for tiny negative values.
  EXPECT_GE(Math::Repeat(-1e-7f, 360), 0.0f);
  EXPECT_LT(Math::Repeat(-1e-7f, 360), 360.0f);
}
