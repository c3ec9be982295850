// Tweens driven by the frame loop: eases, delays, loops, kill and complete, scaled and
// unscaled time, completion callbacks that start or kill tweens, and targets destroyed
// while their tween runs.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Effects.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "support/Matchers.h"
#include "support/World.h"

using Vorn::Testing::Vec3Near;

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

// A quarter is exact in binary floating point, so four such frames add up to exactly one second
// and tweens end in the expected frame without rounding drift.
constexpr float Quarter = 0.25f;

// Something with a colour property pair, as a tinted image or material has.
class Tinted final : public Component {
 public:
  Vorn::Engine::Color Color() const { return _color; }
  void SetColor(const Vorn::Engine::Color& c) {
    _color = c;
    ++writes;
  }
  int writes = 0;

 private:
  Vorn::Engine::Color _color{1, 1, 1, 1};
};

// Reads its object's x in the per-frame and the after-update callbacks.
class Watcher final : public Component {
 public:
  // One entry is added per frame in each list, so equal indexes in the two lists belong to the
  // same frame.
  std::vector<float> inUpdate;
  std::vector<float> inLateUpdate;

 protected:
  void Update() override { inUpdate.push_back(GetTransform().Position().x); }
  void LateUpdate() override { inLateUpdate.push_back(GetTransform().Position().x); }
};

// Gives each test its own world, its tween system and one object to move. The tests count on that
// object starting at the origin with no tweens running.
class TweenTest : public WorldTest {
 protected:
  // Half-second frames are longer than the loop's default longest frame.
  TweenTest() { world.App().GetTime().SetMaximumDeltaTime(1); }
  // The base class builds the world before these members are initialised, so both references can
  // be taken from it here. They stay valid only as long as the world and the object do.
  Tweens& tweens = Tweens::Of(world.App());
  Transform& t = world.Create("Moved").GetTransform();
};

}  // namespace

// --- eases -------------------------------------------------------------------------------

TEST(Ease, CurvesPassThroughTheirKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The values can be checked by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75
  // it mirrors to 1 - 0.125 = 0.875. At half time each In curve and its Out partner add up to 1,
  // for example -0.0876975 + 1.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumpAtEitherEnd) {
  // Walks the enum by number, so it relies on the eases being numbered from 0 without gaps and on
  // InOutBounce being the last. An ease added after it would not be tested until this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(ToString(ease)));
    // The ends are compared exactly, not within a tolerance, because a tween must finish on its
    // end value and not merely near it.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // A step of 0.0001 may move the value by at most 0.005. That leaves room for steep curves such
    // as the elastic ones but catches a formula that does not meet its fixed end point.
    EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 5e-3f);
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 5e-3f);
    // Progress outside 0..1 (a late frame, a NaN from a zero length) is clamped.
    EXPECT_EQ(Evaluate(ease, -2.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f);
    // NaN counts as finished and not as unstarted, so a tween whose progress cannot be computed
    // still lands on its end.
    EXPECT_EQ(Evaluate(ease, std::nanf("")), 1.0f);
    // Every ease must survive the trip to its name and back, so a name missing from either
    // direction fails here.
    EXPECT_EQ(ParseEase(ToString(ease)), ease);
  }
  // A near miss gives no value; the parser does not fall back to the closest ease or to a default.
  EXPECT_FALSE(ParseEase("OutQuadd").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
}

// --- moving, scaling, colour ---------------------------------------------------------------

TEST_F(TweenTest, MoveGoesFromWhereTheTargetIsToTheEndAndCompletesInTheFrameItArrives) {
  // Starting away from the origin shows that the start is read from the target: from 1 to 5 is 4
  // units, so each quarter second adds 1.
  t.SetPosition({1, 0, 0});
  int completions = 0;
  tweens.Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  const float expected[] = {2, 3, 4, 5};
  for (float x : expected) {
    // Checked before each step, the last one included, so the callback can only have run inside
    // the fourth frame.
    EXPECT_EQ(completions, 0);
    world.Step(1, Quarter);
    EXPECT_THAT(t.Position(), Vec3Near({x, 0, 0})) << "one quarter further each frame";
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Further frames must neither call back again nor write the position again.
  world.Step(3, Quarter);
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(t.Position(), Vec3Near({5, 0, 0})) << "stays at the end";
}

// In frame 1 Update still sees 0 and LateUpdate sees 0.25; in frame 2 they see 0.25 and 0.5. Code
// that must read the tweened position of the current frame therefore belongs in LateUpdate.
TEST_F(TweenTest, TweensMoveAfterThePerFrameCallbacksAndBeforeTheAfterUpdateOnes) {
  auto& watcher = t.Owner().AddComponent<Watcher>();
  tweens.Move(t, {1, 0, 0}, 1.0f);
  world.Step(2, Quarter);
  EXPECT_EQ(watcher.inUpdate, (std::vector<float>{0.0f, 0.25f}));
  EXPECT_EQ(watcher.inLateUpdate, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(TweenTest, MoveWorksInWorldSpaceLocalMoveAndScaleInTheParentsSpace) {
  SceneObject& parent = world.Create("Parent");
  // The offset and the scale make world and local values differ, so a tween working in the wrong
  // space cannot pass by accident. World x 12 is (12 - 10) / 2 = 1 in local units.
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  t.SetParent(&parent.GetTransform(), false);
  t.SetLocalPosition({0, 0, 0});

  tweens.Move(t, {12, 0, 0}, 1.0f);
  world.Step(4, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({12, 0, 0})) << "world position reached";
  EXPECT_THAT(t.LocalPosition(), Vec3Near({1, 0, 0})) << "which is one local unit under a parent scaled by 2";

  // These two run at the same time on one transform without disturbing each other, as each writes
  // its own property. Local y 3 becomes world y 3 * 2 = 6, and the x of 10 is the parent's own.
  tweens.LocalMove(t, {0, 3, 0}, 0.5f);
  tweens.Scale(t, {4, 1, 1}, 0.5f);
  world.Step(2, Quarter);
  EXPECT_THAT(t.LocalPosition(), Vec3Near({0, 3, 0})) << "local position reached";
  EXPECT_THAT(t.Position(), Vec3Near({10, 6, 0})) << "the parent's scale applies to the local move";
  EXPECT_THAT(t.LocalScale(), Vec3Near({4, 1, 1})) << "local scale reached";
}

TEST_F(TweenTest, EaseShapesTheWayAndFromOverridesTheStart) {
  tweens.Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::InQuad).From(Vec3{0, 0, 0});
  t.SetPosition({100, 0, 0});  // ignored: the tween starts from its From value
  // InQuad gives 0.5 * 0.5 = 0.25, so x is 0 + 4 * 0.25 = 1. Had the position of 100 been used as
  // the start, it would be 100 - 96 * 0.25 = 76.
  world.Step(1, 0.5f);
  EXPECT_THAT(t.Position(), Vec3Near({1, 0, 0})) << "InQuad at half time is a quarter of the way";
}

// Covers two ways to reach a property: the Color and SetColor pair of a component, and a getter
// and setter handed in by the caller. With the second, the component passed first is still the
// tween's target although the lambdas do the reading and writing.
TEST_F(TweenTest, ColorAndValueTweensDriveAnyPropertyOfTheirTarget) {
  auto& tinted = t.Owner().AddComponent<Tinted>();
  auto& volume = t.Owner().AddComponent<Volume>();
  volume.weight = 0;
  tweens.ColorTo(tinted, {0, 0, 0, 0}, 1.0f);
  tweens.Value(
      volume, [&] { return volume.weight; }, [&](float w) { volume.weight = w; }, 1.0f, 1.0f);
  world.Step(1, 0.5f);
  EXPECT_NEAR(tinted.Color().r, 0.5f, 1e-5f);
  EXPECT_NEAR(tinted.Color().a, 0.5f, 1e-5f);
  EXPECT_NEAR(volume.weight, 0.5f, 1e-5f);
  world.Step(1, 0.5f);
  // The last frame has to write the end value itself. A sum of small steps could miss it by a
  // rounding error and fail this exact comparison.
  EXPECT_EQ(tinted.Color(), (Color{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(volume.weight, 1.0f);
}

// The same tweens, given a pointer to a member in place of accessors. The start is still read from
// the field, which is why the sparks and the volume are given known values first.
TEST_F(TweenTest, FieldTweensDriveAColourOrFloatFieldOfTheirTarget) {
  auto& sparks = t.Owner().AddComponent<ParticleSystem>();
  auto& image = t.Owner().AddComponent<Ui::UiImage>();
  auto& volume = t.Owner().AddComponent<Volume>();
  sparks.startColor = {1, 1, 1, 1};
  volume.weight = 1;
  tweens.ColorTo(sparks, &ParticleSystem::startColor, {1, 0, 0, 1}, 1.0f);
  tweens.ColorTo(image, &Ui::UiImage::color, {1, 1, 1, 0}, 1.0f);  // a fade out
  // OutQuad has covered 0.75 of the way at half time, so the weight falling from 1 to 0 stands at
  // 0.25.
  tweens.Value(volume, &Volume::weight, 0.0f, 1.0f).SetEase(Ease::OutQuad);
  world.Step(1, 0.5f);
  EXPECT_NEAR(sparks.startColor.g, 0.5f, 1e-5f);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(volume.weight, 0.25f, 1e-5f);
  // Destroyed between two frames, with its tween half done. The next pass must drop that tween
  // without touching the freed field and still finish the other two.
  world.App().DestroyImmediate(volume);
  world.Step(1, 0.5f);  // the volume is gone: its tween stops, the colours go on
  EXPECT_EQ(sparks.startColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(image.color, (Color{1, 1, 1, 0}));
  // Two tweens ended by arriving and one by losing its target; none of them may linger in the
  // active count.
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// --- time ------------------------------------------------------------------------------------

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueAndSpendsTheRestOfTheFrame) {
  // The delay uses up both quarter frames exactly. The start value is read only when the delay
  // ends, so the move runs from 2 to 4 and stands at 3 after half a second.
  tweens.Move(t, {4, 0, 0}, 1.0f).SetDelay(0.5f);
  world.Step(1, Quarter);
  t.SetPosition({2, 0, 0});  // moved while the tween waits: it starts from here
  world.Step(1, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({2, 0, 0})) << "the delay just ran out: no time left to move";
  world.Step(1, 0.5f);
  EXPECT_THAT(t.Position(), Vec3Near({3, 0, 0})) << "half way from where it was when the delay ended";
  world.Step(1, 0.5f);
  EXPECT_THAT(t.Position(), Vec3Near({4, 0, 0})) << "end";
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRunOn) {
  Transform& other = world.Create("Unscaled").GetTransform();
  tweens.Move(t, {1, 0, 0}, 1.0f);
  // Unscaled time is chosen per tween, so both kinds can run side by side in the same pass.
  tweens.Move(other, {1, 0, 0}, 1.0f).SetUnscaledTime();
  world.App().GetTime().SetTimeScale(0);
  world.Step(2, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({0, 0, 0})) << "scaled time stands still";
  EXPECT_THAT(other.Position(), Vec3Near({0.5f, 0, 0})) << "unscaled time runs";
  // The first tween has not moved yet. One quarter second at scale 2 counts as half a second,
  // which takes it straight to 0.5.
  world.App().GetTime().SetTimeScale(2);
  world.Step(1, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({0.5f, 0, 0})) << "scaled time runs twice as fast";
}

// --- loops -----------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndCountEveryWay) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    // The expected x after each half-second frame. The number of entries also sets how many frames
    // the case runs.
    std::vector<float> xPerHalfSecond;  // tween of 1 s from 0 to 2
    int completionsAtEnd;
  };
  // With Restart, the frame at 1 s shows 0 because the second loop has already begun, while the
  // frame at 2 s shows 2 because no loop follows. With Yoyo each way counts as one loop, so two
  // loops end back at 0. Completion is reported once for the whole tween, not per loop.
  const Case cases[] = {
      // The frame that ends a loop lands on the start of the next one; the last ends at the end.
      {"two restarts", 2, LoopType::Restart, {1, 0, 1, 2}, 1},
      {"there and back", 2, LoopType::Yoyo, {1, 2, 1, 0}, 1},
      {"there, back and there", 3, LoopType::Yoyo, {1, 2, 1, 0, 1, 2}, 1},
      {"for ever, yoyo", -1, LoopType::Yoyo, {1, 2, 1, 0, 1, 2, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves the object wherever its last loop ended, and a tween takes its
    // start from the target, so the position is reset first.
    t.SetPosition({0, 0, 0});
    int completions = 0;
    Tween tween = tweens.Move(t, {2, 0, 0}, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    std::vector<float> xs;
    for (std::size_t i = 0; i < c.xPerHalfSecond.size(); ++i) {
      world.Step(1, 0.5f);
      // Rounded to thousandths so that the lists can be compared exactly despite small float
      // errors.
      xs.push_back(std::round(t.Position().x * 1000) / 1000);
    }
    EXPECT_EQ(xs, c.xPerHalfSecond);
    EXPECT_EQ(completions, c.completionsAtEnd);
    // Only the endless tween is still running after its frames; the finite ones must have ended by
    // themselves.
    EXPECT_EQ(tween.IsActive(), c.loops == -1);
    // The endless tween has to be stopped here. It would otherwise go on moving the same object in
    // later cases, and its callback refers to a counter that dies with this iteration.
    tween.Kill();
    world.Step();
  }
}

TEST_F(TweenTest, ALongFrameSkipsWholeLoopsAtOnce) {
  Tween tween = tweens.Move(t, {1, 0, 0}, 0.001f).SetLoops(-1, LoopType::Yoyo);
  // The fixture allows frames of up to 1 s, which would cut the 10 s frame short. The limit has to
  // be raised before the step.
  world.App().GetTime().SetMaximumDeltaTime(100);
  world.Step(1, 10.0005f);  // 10,000 loops and half of one more
  // 10.0005 / 0.001 is about 10,000.5 loops. After an even number of ways the yoyo is heading out
  // again, so half a loop puts x near 0.5. The wide tolerance is needed because a tiny relative
  // error in the time is a visible part of one such short loop.
  EXPECT_EQ(tween.CompletedLoops(), 10000);
  EXPECT_NEAR(t.Position().x, 0.5f, 0.05f);
}

// --- kill and complete ----------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallbackCompleteJumpsToTheEndWithIt) {
  Transform& other = world.Create("Completed").GetTransform();
  int killedCallbacks = 0;
  int completedCallbacks = 0;
  Tween killed = tweens.Move(t, {4, 0, 0}, 1.0f).OnComplete([&] { ++killedCallbacks; });
  Tween completed = tweens.Move(other, {4, 0, 0}, 1.0f).OnComplete([&] { ++completedCallbacks; });
  world.Step(1, Quarter);
  killed.Kill();
  completed.Complete();
  // No frame has run since Complete, so the position and the callback must both come from the call
  // itself.
  EXPECT_THAT(other.Position(), Vec3Near({4, 0, 0})) << "completed: at the end at once";
  EXPECT_EQ(completedCallbacks, 1);
  // One full second, more than enough for the killed tween to reach 4 if it were still being
  // advanced. It stays at the 1 it had after the first quarter.
  world.Step(4, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({1, 0, 0})) << "killed: stays where it was";
  EXPECT_EQ(killedCallbacks, 0);
  EXPECT_EQ(completedCallbacks, 1);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(completed.IsActive());
  // Handles of ended tweens are inert.
  completed.Complete();
  // The setters on an ended tween must still return something that can be chained, and none of
  // them may bring the tween back to life.
  killed.SetDelay(1).SetLoops(3).Complete();
  EXPECT_EQ(completedCallbacks, 1);
  EXPECT_EQ(killedCallbacks, 0);
  // A default-made handle refers to no tween at all and must behave like the handle of an ended
  // one.
  Tween empty;
  empty.Complete();
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, CompleteLandsOnTheEndOfTheLastLoopEvenBeforeTheTweenStarted) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    // Where the last way ends: two yoyo ways return to 0 and three end at 2. An endless tween has
    // no last loop, so the end value 2 is used.
    float endX;
  };
  const Case cases[] = {
      {"single run", 1, LoopType::Restart, 2},
      {"even yoyo ends back at the start", 2, LoopType::Yoyo, 0},
      {"odd yoyo ends at the end", 3, LoopType::Yoyo, 2},
      {"for ever goes to the end value", -1, LoopType::Yoyo, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.SetPosition({0, 0, 0});
    // The delay of 5 s has not begun to run and no frame is stepped, so the tween has not read its
    // start yet. Complete must read it first, or the even yoyo would have no start to return to.
    tweens.Move(t, {2, 0, 0}, 1.0f).SetDelay(5).SetLoops(c.loops, c.type).Complete();
    EXPECT_FLOAT_EQ(t.Position().x, c.endX);
  }
}

// Tweens are matched by target whatever they animate: the move and the scale of the first object
// are both stopped, which gives the count of 2.
TEST_F(TweenTest, KillTweensOfStopsOnlyThatTargetsTweens) {
  Transform& other = world.Create("Other").GetTransform();
  int completions = 0;
  tweens.Move(t, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  tweens.Scale(t, {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
  Tween kept = tweens.Move(other, {1, 0, 0}, 1.0f);
  EXPECT_EQ(tweens.KillTweensOf(t), 2);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(kept.IsActive());
  // With the second argument true the tweens are completed and not just stopped, so the object
  // jumps to its end at 1 without a frame.
  EXPECT_EQ(tweens.KillTweensOf(other, true), 1);
  EXPECT_EQ(other.Position().x, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Dividing by the length would give no usable progress here, so both zero and negative lengths
// must lead straight to the end value in the first pass.
TEST_F(TweenTest, AZeroLengthTweenEndsInItsFirstFrame) {
  int completions = 0;
  tweens.Move(t, {3, 0, 0}, 0).OnComplete([&] { ++completions; });
  tweens.Scale(t, {2, 2, 2}, -1.0f);  // a negative length counts as none
  world.Step();
  EXPECT_THAT(t.Position(), Vec3Near({3, 0, 0})) << "at the end";
  EXPECT_THAT(t.LocalScale(), Vec3Near({2, 2, 2})) << "at the end";
  EXPECT_EQ(completions, 1);
}

// --- callbacks and destroyed targets ----------------------------------------------------------

TEST_F(TweenTest, ACompletionCallbackCanStartTheNextTweenWhichBeginsNextFrame) {
  std::vector<std::string> events;
  tweens.Move(t, {1, 0, 0}, 0.5f).OnComplete([&] {
    events.push_back("first done");
    // Made while the pass is still running, at the moment the first tween arrives. It must not be
    // advanced in that same pass, so y is still 0 after this frame and it takes two more quarter
    // frames to finish.
    tweens.Move(t, {1, 1, 0}, 0.5f).OnComplete([&] { events.push_back("second done"); });
  });
  world.Step(2, Quarter);
  EXPECT_EQ(events, (std::vector<std::string>{"first done"}));
  EXPECT_THAT(t.Position(), Vec3Near({1, 0, 0})) << "the second tween has not moved yet";
  world.Step(2, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({1, 1, 0})) << "second tween done";
  EXPECT_EQ(events, (std::vector<std::string>{"first done", "second done"}));
}

TEST_F(TweenTest, SettersAndCallbacksMayStartAndCompleteTweensWhileAPassRuns) {
  Transform& other = world.Create("Other").GetTransform();
  auto& volume = t.Owner().AddComponent<Volume>();
  int started = 0;
  int innerDone = 0;
  tweens.Move(t, {1, 0, 0}, 0.25f).OnComplete([&] {
    // A tween made during the pass, completed at once, whose setter starts more tweens
    // while it is being completed.
    Tween inner = tweens.Value(
        volume, [&] { return volume.weight; },
        [&](float w) {
          // Completing writes the end value 0.5 through this setter. The count of 16 shows that
          // the setter ran exactly once.
          volume.weight = w;
          for (int i = 0; i < 16; ++i, ++started) tweens.Move(other, {0, 0, 0}, 1.0f);
        },
        0.5f, 1.0f);
    inner.OnComplete([&] { ++innerDone; }).Complete();
  });
  world.Step(1, Quarter);
  EXPECT_EQ(innerDone, 1);
  EXPECT_FLOAT_EQ(volume.weight, 0.5f);
  EXPECT_EQ(started, 16);
  // The outer and the inner tween have both ended, so only the 16 started by the setter remain.
  // They must not be lost even though they were added while another tween was being completed.
  EXPECT_EQ(tweens.ActiveCount(), 16u);
  tweens.KillAll();
  world.Step();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Both tweens end in the same frame, so the second one arriving shows that the exception did not
// cut the pass short or escape from the frame.
TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOtherTweensGoOn) {
  Transform& other = world.Create("Other").GetTransform();
  tweens.Move(t, {1, 0, 0}, 0.25f).OnComplete([] { throw std::runtime_error("callback failed"); });
  tweens.Move(other, {1, 0, 0}, 0.25f);
  world.Step(1, Quarter);
  EXPECT_TRUE(world.LogLines().Contains("Exception in a tween's completion callback: callback failed"));
  EXPECT_EQ(other.Position().x, 1.0f);
}

// Covers two ways to lose a target: the victim is destroyed at once from inside a pass, the doomed
// object by an ordinary Destroy between frames. Neither may run a callback or log an error.
TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
  SceneObject& doomed = world.Create("Doomed");
  SceneObject& victim = world.Create("Victim");
  int callbacks = 0;
  Tween tween = tweens.Move(doomed.GetTransform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; });
  // Another tween's callback destroys the victim at once, in the middle of the pass.
  tweens.Move(t, {1, 0, 0}, 0.25f).OnComplete([&] { world.App().DestroyImmediate(victim); });
  Tween victimTween = tweens.Scale(victim.GetTransform(), {2, 2, 2}, 1.0f).OnComplete([&] { ++callbacks; });
  world.Step(1, Quarter);
  world.App().Destroy(doomed);
  world.Step(1, Quarter);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(victimTween.IsActive());
  // Completing through the old handles must not write to the destroyed transforms or run the
  // callbacks late.
  tween.Complete();
  victimTween.Complete();
  world.Step(4, Quarter);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  const auto errors = world.LogLines().Texts(LogLevel::Error);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TweenTest, PauseHoldsATweenAndPlayResumesIt) {
  Tween tween = tweens.Move(t, {1, 0, 0}, 1.0f);
  world.Step(1, Quarter);
  tween.Pause();
  EXPECT_TRUE(tween.IsPaused());
  // A whole second passes while paused. None of it may be made up afterwards: the remaining 0.75 s
  // still takes three quarter frames.
  world.Step(4, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({0.25f, 0, 0})) << "held while paused";
  tween.Play();
  world.Step(3, Quarter);
  EXPECT_THAT(t.Position(), Vec3Near({1, 0, 0})) << "the rest after resuming";
  EXPECT_FALSE(tween.IsActive());
}

// Uses a tween system without an application and advances it by hand, so that the system can be
// destroyed while the test still holds a handle.
TEST(Tweens, HandlesOutliveTheirSystemHarmlessly) {
  Tween tween;
  {
    Tweens tweens;
    // Declared after the system, so it is destroyed first, while its tween is still active. The
    // system must then go away without touching that target.
    SceneObject inert("Inert");
    tween = tweens.Move(inert.GetTransform(), {1, 0, 0}, 1.0f);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(inert.GetTransform().Position().x, 0.5f);
    EXPECT_TRUE(tween.IsActive());
  }
  // The handle was assigned to a variable outside the block and now outlives both system and
  // target. It has to notice this by itself, without reaching into the destroyed system.
  EXPECT_FALSE(tween.IsActive());
  tween.Complete();
  tween.Kill();
}
