// Progress bars: writes of the value, the straight bar's fill geometry, the refresh
// actions drawn at once or animated on the unscaled clock, the text actions, creation
// errors, and the two nodes whose step is not built.

#include <gtest/gtest.h>

#include "core/components/StartHandler.h"
#include "core/components/TransformComponent.h"
#include "core/protoelements/NotImplemented.h"
#include "core/protoelements/ProgressBar.h"
#include "core/protoelements/ProgressText.h"
#include "core/protoelements/RadialProgressBar.h"
#include "core/protoelements/RefreshCoinValue.h"
#include "core/protoelements/RefreshProgressAmount.h"
#include "core/protoelements/RefreshRadialProgressAmount.h"
#include "core/protoelements/UpdateLevelTimer.h"
#include "core/protoelements/UpdateProgressText.h"
#include "core/protoelements/UpdateRadialProgressText.h"
#include "support/Graph.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;
using namespace Vorn::Core::Packages::ProtoElements;
using Engine::Vec2;
using Testing::GraphBuilder;

namespace {

// Each test builds a small object tree with a graph builder, spawns it and drives it by writing
// the bar's value or stepping the world. A write goes out through ValueChanged to a refresh
// action, which moves the fill, and to a text action, which writes the label. Recorders wired
// behind one of these actions count how often the chain got past it, so a failed action shows up
// as a missing count. Geometry and drawn amounts are compared right after the write, or after a
// number of frames of this length when the bar animates.
constexpr float Frame = 1.0f / 60.0f;

// A straight bar whose fill is 300 wide with its upper-right corner 10 in from its anchor,
// redrawn by a refresh action on every change.
struct StraightBar {
  // The fill, label and animate flag are set before Spawn, because creation already draws the bar
  // and reports an error if the fill is missing. The component pointers are taken while building
  // and are still used after Release hands the tree to the world.
  explicit StraightBar(Testing::World& world, bool animate = false) {
    GraphBuilder g("Bar");
    g.Component<Core::Components::TransformComponent>();
    auto& fillObject = g.Object().CreateChild("Fill");
    fill = &fillObject.AddComponent<Engine::Ui::UiRect>();
    // With the pivot on the right edge, the upper-right offset is position plus size times (1 -
    // pivot): x = -10 + 300 * 0 = -10 and y = -10 + 20 * 0.5 = 0. The left edge lies at -10 - 300
    // = -310.
    fill->pivot = Vec2(1.0f, 0.5f);
    fill->size = Vec2(300, 20);
    fill->anchoredPosition = Vec2(-10, -10);
    label = &g.Object().CreateChild("Label").AddComponent<Engine::Ui::UiText>();
    bar = &g.Component<ProgressBar>();
    bar->SetProgressBarAmountTransform(fill);
    bar->progressValueText.Reset(label);
    bar->animateProgress = animate;
    refresh = &g.Action<RefreshProgressAmount>();
    text = &g.Action<UpdateProgressText>();
    after = &g.Action<Testing::Recorder>();
    // Both actions hang on the same port, while the recorder hangs on the refresh. It therefore
    // counts refreshes that succeeded, not writes of the value.
    GraphBuilder::Connect(bar->ValueChanged, refresh->Execute);
    GraphBuilder::Connect(bar->ValueChanged, text->Execute);
    GraphBuilder::Connect(refresh->OnExecuted, after->Execute);
    object = &world.Spawn(g.Release());
  }

  Engine::SceneObject* object;
  Engine::Ui::UiRect* fill;
  Engine::Ui::UiText* label;
  ProgressBar* bar;
  RefreshProgressAmount* refresh;
  UpdateProgressText* text;
  Testing::Recorder* after;
};

// A radial bar with an animated refresh; the image's fill is what it draws.
struct RoundBar {
  explicit RoundBar(Testing::World& world, bool withLabel = true) {
    GraphBuilder g("Round");
    g.Component<Core::Components::TransformComponent>();
    image = &g.Object().CreateChild("Fill").AddComponent<Engine::Ui::UiImage>();
    image->fillMethod = Engine::Ui::FillMethod::Radial360;
    // This amount is neither 0 nor a value the tests write, so a drawing made at creation would be
    // noticed.
    image->SetFillAmount(0.75f);
    if (withLabel) label = &g.Object().CreateChild("Label").AddComponent<Engine::Ui::UiText>();
    bar = &g.Component<RadialProgressBar>();
    bar->SetProgressBarAmountImage(image);
    bar->progressValueText.Reset(label);
    bar->animateProgress = true;
    refresh = &g.Action<RefreshRadialProgressAmount>();
    text = &g.Action<UpdateRadialProgressText>();
    afterText = &g.Action<Testing::Recorder>();
    GraphBuilder::Connect(bar->ValueChanged, refresh->Execute);
    GraphBuilder::Connect(bar->ValueChanged, text->Execute);
    // Here the recorder follows the text action, unlike in the straight bar, so it stays at 0 when
    // the text cannot be written.
    GraphBuilder::Connect(text->OnExecuted, afterText->Execute);
    object = &world.Spawn(g.Release());
  }
  float Drawn() const { return image->FillAmount(); }

  Engine::SceneObject* object;
  Engine::Ui::UiImage* image;
  Engine::Ui::UiText* label = nullptr;
  RadialProgressBar* bar;
  RefreshRadialProgressAmount* refresh;
  UpdateRadialProgressText* text;
  Testing::Recorder* afterText;
};

class ProgressBars : public Testing::WorldTest {};

}  // namespace

TEST_F(ProgressBars, WritesAreClampedRecordThePreviousValueAndAnnounceThePortFirst) {
  StraightBar s(world);
  std::vector<std::string> order;
  // The listener reads the label while it is being called. It can see "100" only if the text
  // action on ValueChanged has already run for this write.
  s.bar->onChangeValue.AddListener(Engine::Callback::From([&] { order.push_back("list:" + s.label->Text()); }));
  s.bar->SetProgressValue(1.7f);
  EXPECT_EQ(s.bar->ProgressValue(), 1.0f);
  EXPECT_EQ(s.bar->PreviousValue(), 0.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"list:100"})) << "the port's text action ran before the list";
  s.bar->SetProgressValue(-0.2f);
  EXPECT_EQ(s.bar->ProgressValue(), 0.0f);
  EXPECT_EQ(s.bar->PreviousValue(), 1.0f);
  // Three writes give three announcements: 1.7, -0.2 and 0 again, the last without a change of
  // value.
  s.bar->SetProgressValue(0.0f);
  EXPECT_EQ(order.size(), 3u) << "announced also when the value stays";
  s.bar->Add(0.3f);
  s.bar->Add(0.3f);
  EXPECT_FLOAT_EQ(s.bar->ProgressValue(), 0.6f);
  // NaN compares false with both limits, so a clamp made of plain comparisons would let it
  // through. The bar has to store 0 instead.
  s.bar->SetProgressValue(std::nanf(""));
  EXPECT_EQ(s.bar->ProgressValue(), 0.0f);
}

TEST_F(ProgressBars, TheFillIsShortenedFromTheRightAndOnlyItsRightEdgeMoves) {
  StraightBar s(world);
  EXPECT_FLOAT_EQ(s.bar->InitialWidth(), 300.0f);
  EXPECT_EQ(s.bar->InitialOffsetMax(), Vec2(-10, 0));
  // The left edge is read after the bar was drawn at 0 and must be the same at 0.5, which shows
  // that shortening does not shift the fill.
  const Vec2 offsetMin = s.fill->OffsetMin();
  EXPECT_EQ(s.fill->OffsetMax(), Vec2(-310, 0)) << "drawn at its value 0 when created";
  EXPECT_EQ(s.label->Text(), "0");
  s.bar->SetProgressValue(0.5f);
  // The right edge is the initial one less the undrawn part of the width: -10 - 300 * (1 - 0.5) =
  // -160.
  EXPECT_EQ(s.fill->OffsetMax(), Vec2(-160, 0));
  EXPECT_EQ(s.fill->OffsetMin(), offsetMin);
  s.bar->SetProgressValue(1.0f);
  EXPECT_EQ(s.fill->OffsetMax(), Vec2(-10, 0));
  EXPECT_FLOAT_EQ(s.fill->Size().x, 300.0f);
  s.bar->SetProgressValue(0.0f);
  EXPECT_EQ(s.fill->OffsetMax(), Vec2(-310, 0));
  // The three writes each ran the refresh action. The drawing at creation did not pass through it
  // and is not counted.
  EXPECT_EQ(s.after->count, 3);
}

// The factors are exact in binary, so the products are true ties: 0.5 * 25 = 12.5 gives 12, and
// 0.5 * 75 = 37.5 gives 38. A product beyond the 32-bit range ends at the largest integer instead
// of overflowing.
TEST(ProgressText, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    float value, multiplier;
    const char* text;
  } cases[] = {{0.25f, 200, "50"}, {0.5f, 25, "12"}, {0.5f, 75, "38"},           {1.0f, 2.5f, "2"},
               {1.0f, 3.5f, "4"},  {0.0f, 100, "0"}, {1.0f, 1e30f, "2147483647"}};
  for (const Case& c : cases)
    EXPECT_EQ(ProgressText(c.value, c.multiplier), c.text) << c.value << " x " << c.multiplier;
}

TEST_F(ProgressBars, TheTextShowsTheMaximumWhenAsked) {
  StraightBar s(world);
  // Both settings come before the write because the text is made when the action runs: 0.25 * 200
  // = 50, followed by the maximum 200.
  s.text->showMax = true;
  s.bar->progressTextMultiplier = 200;
  s.bar->SetProgressValue(0.25f);
  EXPECT_EQ(s.label->Text(), "50/200");
}

TEST_F(ProgressBars, WithoutALabelTheTextActionsFailAndWriteNothing) {
  RoundBar r(world, false);
  r.bar->SetProgressValue(0.5f);
  EXPECT_EQ(r.afterText->count, 0);

  StraightBar s(world);
  // Clearing the reference leaves the label object in the tree, so its text can still be checked
  // for an unwanted write.
  s.bar->progressValueText.Reset();
  s.label->SetText("untouched");
  s.bar->SetProgressValue(0.5f);
  EXPECT_EQ(s.label->Text(), "untouched");
}

TEST_F(ProgressBars, AnAnimationRunsOnUnscaledTimeFromThePreviousToTheCurrentValue) {
  RoundBar r(world);
  EXPECT_EQ(r.Drawn(), 0.75f) << "a radial bar does not draw when created";
  EXPECT_EQ(r.label->Text(), "0");
  r.bar->SetProgressValue(0.2f);
  // 40 frames are about 0.67 s, longer than the half-second animation, so the next one starts from
  // a bar at rest at 0.2.
  world.Step(40, Frame);
  ASSERT_FLOAT_EQ(r.Drawn(), 0.2f);

  // With a time scale of 0 the scaled clock stands still, so any progress from here on must come
  // from the unscaled one.
  world.App().GetTime().SetTimeScale(0.0f);
  r.bar->SetProgressValue(0.8f);
  EXPECT_FLOAT_EQ(r.Drawn(), 0.2f) << "first drawing in the same call, at the previous value";
  EXPECT_EQ(r.label->Text(), "80");
  float last = r.Drawn();
  int frames = 0;
  // The frame limit ends the loop if the bar never lands exactly on 0.8. The allowed error of one
  // and a half frames accepts 29 to 31 frames for 0.5 s.
  while (r.Drawn() != 0.8f && frames < 100) {
    world.Step(1, Frame);
    ++frames;
    EXPECT_GE(r.Drawn(), last);
    last = r.Drawn();
  }
  EXPECT_EQ(r.Drawn(), 0.8f) << "the last drawing is exactly the value";
  EXPECT_NEAR(frames * Frame, 0.5f, 1.5f * Frame);
  EXPECT_TRUE(r.refresh->IsActionTimeElapsed());
}

TEST_F(ProgressBars, ANewRefreshRestartsFromTheNewPreviousValueAndResetStopsIt) {
  RoundBar r(world);
  r.bar->SetProgressValue(0.2f);
  world.Step(40, Frame);
  r.bar->SetProgressValue(0.5f);
  world.Step(5, Frame);
  ASSERT_LT(r.Drawn(), 0.5f);
  r.bar->SetProgressValue(0.9f);
  EXPECT_FLOAT_EQ(r.Drawn(), 0.5f) << "from 0.5, not from what the bar showed";
  world.Step(5, Frame);
  EXPECT_FALSE(r.refresh->IsActionTimeElapsed());
  // Reset does not freeze the bar where it is: it draws the final value at once and ends the
  // animation.
  r.refresh->Reset.Invoke();
  EXPECT_FLOAT_EQ(r.Drawn(), 0.9f);
  r.image->SetFillAmount(0.1f);
  world.Step(40, Frame);
  EXPECT_FLOAT_EQ(r.Drawn(), 0.1f) << "the stopped animation draws no more";
}

TEST_F(ProgressBars, DeactivatingTheObjectEndsTheAnimationAndAnInactiveBarIsNotRefreshed) {
  StraightBar s(world, true);
  s.bar->SetProgressValue(1.0f);
  world.Step(5, Frame);
  s.object->SetActive(false);
  const Vec2 frozen = s.fill->OffsetMax();
  s.object->SetActive(true);
  world.Step(40, Frame);
  EXPECT_EQ(s.fill->OffsetMax(), frozen);
  // The chain went on once although the animation was cut short, and switching the object back on
  // neither resumed nor repeated it.
  EXPECT_EQ(s.after->count, 1);

  s.object->SetActive(false);
  s.refresh->ExecuteAction();
  EXPECT_EQ(s.fill->OffsetMax(), frozen);
  EXPECT_EQ(s.after->count, 1) << "the refresh failed, so the chain stopped";
}

TEST_F(ProgressBars, AnAnimationOfNoLengthDrawsTheValueAtOnce) {
  RoundBar r(world);
  // The value must appear in the same call, without a step, and dividing elapsed time by this zero
  // length must not cause trouble.
  r.bar->animationTime = 0.0f;
  r.bar->SetProgressValue(0.6f);
  EXPECT_FLOAT_EQ(r.Drawn(), 0.6f);
  EXPECT_TRUE(world.LogLines().Texts(Engine::LogLevel::Error).empty());
}

TEST_F(ProgressBars, AMissingFillIsReportedWhenTheBarIsCreated) {
  struct Case {
    bool radial;
    const char* message;
  } cases[] = {{false, "progressBarAmountTransform is not set"}, {true, "ProgressBarAmountImage is not set"}};
  for (const Case& c : cases) {
    GraphBuilder g("Broken");
    auto& label = g.Object().CreateChild("Label").AddComponent<Engine::Ui::UiText>();
    // A successful creation writes "0" into the label, so the kept text proves that set-up ended
    // before that point.
    label.SetText("kept");
    if (c.radial) {
      g.Component<RadialProgressBar>().progressValueText.Reset(&label);
    } else {
      g.Component<ProgressBar>().progressValueText.Reset(&label);
    }
    world.Spawn(g.Release());
    EXPECT_TRUE(world.LogLines().Contains(c.message)) << c.message;
    EXPECT_EQ(label.Text(), "kept") << "set-up stops at the error";
  }
}

TEST_F(ProgressBars, TheCoinCounterAndTheLevelTimerStopTheirChainAsNotImplemented) {
  GraphBuilder g("Hud");
  auto& start = g.Component<Core::Components::StartHandler>();
  auto& coins = g.Action<RefreshCoinValue>();
  auto& timer = g.Action<UpdateLevelTimer>();
  auto& after = g.Action<Testing::Recorder>();
  GraphBuilder::Connect(start.OnStart, coins.Execute);
  GraphBuilder::Connect(coins.OnExecuted, after.Execute);
  world.Spawn(g.Release());
  world.Step();
  EXPECT_TRUE(world.LogLines().Contains("RefreshCoinValue: the action is not implemented"));
  EXPECT_EQ(after.count, 0);
  // The timer is wired to nothing and is called directly, so its exception reaches the test. The
  // coin action ran inside a chain, where the same kind of failure was logged and did not escape
  // from Step.
  EXPECT_THROW(timer.ExecuteAction(), NotImplementedError);
}
