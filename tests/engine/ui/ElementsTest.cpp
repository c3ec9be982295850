// Images and their fills, text labels with sprite tags, canvas groups, buttons and their
// event lists, and the settings checks that run when a scene file is read.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

using namespace Vorn;
using Engine::Vec2;
using Engine::Ui::CanvasGroup;
using Engine::Ui::FillMethod;
using Engine::Ui::UiButton;
using Engine::Ui::UiImage;
using Engine::Ui::UiText;
using Testing::UiTest;

namespace {

// One row of the fill table. The point is given in fractions of the image, with x running to the
// right and y upwards.
struct FillCase {
  FillMethod method;
  // The meaning depends on the method. For the straight fills 0 starts at the left or bottom and 1
  // at the opposite side; for the radial fill 0 starts at the bottom and 2 at the top.
  int origin;
  // Varied only in the radial rows; the straight ones leave it true.
  bool clockwise;
  float amount;
  Vec2 point;
  bool filled;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

// Counts button clicks through an event list call (a registered method by name).
struct Counter : Engine::Component {
  int clicks = 0;
  void Count() { ++clicks; }
  static void Reflect(Engine::Reflection::TypeBuilder<Counter>& t) {
    // This registered name, not the C++ one, is what the event lists and the scene texts below
    // use, so the strings must stay the same in all of them.
    t.Name("Vorn.Tests.Ui.Counter").Base<Engine::Component>();
    t.Field("clicks", &Counter::clicks);
    // Event list calls find methods by this name. A method left out here could not be called from
    // a list even though it is public.
    t.Method<&Counter::Count>("Count");
  }
};

// Sums the numbers an event hands it, and counts the calls that hand it nothing.
struct Tally : Engine::Component {
  // Holds one entry per call, so a test can compare which calls ran, with what value and in what
  // order, in a single check.
  std::vector<std::string> heard;
  void Add(std::int32_t n) { heard.push_back("Add " + std::to_string(n)); }
  void Ping() { heard.emplace_back("Ping"); }
  void Name(const std::string& name) { heard.push_back("Name " + name); }
  static void Reflect(Engine::Reflection::TypeBuilder<Tally>& t) {
    t.Name("Vorn.Tests.Ui.Tally").Base<Engine::Component>();
    t.Internal(&Tally::heard);
    // The three methods differ in what they take: an integer, nothing and a string. The tests use
    // this to see which of them an event with a given argument may call.
    t.Method<&Tally::Add>("Add");
    t.Method<&Tally::Ping>("Ping");
    t.Method<&Tally::Name>("Name");
  }
};

// The registry is shared by the whole process and several tests call this, so each type is added
// only if it is not there yet. It must run before a list is fired or a scene text is read that
// names these types.
void RegisterCounter() {
  auto& registry = Engine::Reflection::Registry::Global();
  if (!registry.Find<Counter>()) registry.Add<Counter>();
  if (!registry.Find<Tally>()) registry.Add<Tally>();
}

}  // namespace

TEST_P(Fill, TheDrawnPartFollowsMethodOriginAndAmount) {
  const FillCase c = GetParam();
  // A bare image is enough, as the answer depends only on the fill settings and the point and not
  // on a canvas or a layout.
  UiImage image;
  image.fillMethod = c.method;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.SetFillAmount(c.amount);
  EXPECT_EQ(image.IsFilledAt(c.point), c.filled);
}

// Most settings come with a point inside and a point outside the fill. From the right, an amount
// of 0.3 covers x from 0.7 to 1, so 0.8 is filled and 0.2 is not. The last two rows are the
// limits: a full circle covers a point opposite its origin, and an amount of 0 leaves out even a
// point right on the starting direction.
INSTANTIATE_TEST_SUITE_P(Images, Fill,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0, true, 0.3f, Vec2(0.2f, 0.5f), true},
                                           FillCase{FillMethod::Horizontal, 0, true, 0.3f, Vec2(0.4f, 0.5f), false},
                                           FillCase{FillMethod::Horizontal, 1, true, 0.3f, Vec2(0.8f, 0.5f), true},
                                           FillCase{FillMethod::Horizontal, 1, true, 0.3f, Vec2(0.2f, 0.5f), false},
                                           FillCase{FillMethod::Vertical, 0, true, 0.5f, Vec2(0.5f, 0.4f), true},
                                           FillCase{FillMethod::Vertical, 0, true, 0.5f, Vec2(0.5f, 0.6f), false},
                                           FillCase{FillMethod::Vertical, 1, true, 0.5f, Vec2(0.5f, 0.6f), true},
                                           // Radial from the bottom, clockwise: a quarter reaches the left side.
                                           FillCase{FillMethod::Radial360, 0, true, 0.25f, Vec2(0.1f, 0.4f), true},
                                           FillCase{FillMethod::Radial360, 0, true, 0.25f, Vec2(0.9f, 0.4f), false},
                                           FillCase{FillMethod::Radial360, 0, false, 0.25f, Vec2(0.9f, 0.4f), true},
                                           // From the top, clockwise: half covers the right side only.
                                           FillCase{FillMethod::Radial360, 2, true, 0.5f, Vec2(0.9f, 0.5f), true},
                                           FillCase{FillMethod::Radial360, 2, true, 0.5f, Vec2(0.1f, 0.5f), false},
                                           FillCase{FillMethod::Radial360, 0, true, 1.0f, Vec2(0.5f, 0.9f), true},
                                           FillCase{FillMethod::Radial360, 0, true, 0.0f, Vec2(0.5f, 0.1f), false}));

TEST(UiImage, FillAmountIsClampedAndNotANumberCountsAsEmpty) {
  UiImage image;
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-0.5f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
  // Comparisons with NaN are false, so a plain clamp would let it through. It needs its own rule,
  // and empty is the value chosen.
  image.SetFillAmount(std::nanf(""));
  EXPECT_EQ(image.FillAmount(), 0.0f);
  image.SetFillAmount(0.4f);
  const auto span = image.FilledSpan();
  // With the image's default fill the span starts at the left, so its right edge equals the
  // amount.
  EXPECT_FLOAT_EQ(span.max.x, 0.4f);
}

TEST(UiText, SpriteTagsStayInTheTextAndAreListedInOrder) {
  UiText label;
  // Holds two valid tags, one by name and one by index, and two lookalikes: a tag that names no
  // sprite, and a longer word that merely begins with the same letters.
  const std::string text = R"(Get 50 <sprite name="coin"> and <sprite=3>, not <sprite> or <spritely>)";
  label.SetText(text);
  EXPECT_EQ(label.Text(), text);
  const auto tags = label.InlineSprites();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "coin");
  // Position and length cover the whole tag with its brackets, counted in the original text: here
  // 20 characters from offset 7.
  EXPECT_EQ(text.substr(tags[0].position, tags[0].length), R"(<sprite name="coin">)");
  EXPECT_EQ(tags[1].index, 3);
}

// Alpha is multiplied up the chain, 0.5 * 0.5 = 0.25, while a single group that is not
// interactable is enough to block everything below it.
TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndTheNearestDenialWins) {
  auto& canvas = MakeCanvas();
  auto& outer = MakeRect(canvas.Owner(), "Outer", Vec2(10, 10));
  auto& inner = MakeRect(outer.Owner(), "Inner", Vec2(10, 10));
  auto& outerGroup = outer.Owner().AddComponent<CanvasGroup>();
  auto& innerGroup = inner.Owner().AddComponent<CanvasGroup>();
  outerGroup.alpha = 0.5f;
  innerGroup.alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner.Owner()), 0.25f);
  outerGroup.interactable = false;
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner.Owner()));
  // Overriding cuts the chain at this group, for both questions: the outer denial no longer
  // applies, and the alpha is the inner 0.5 alone.
  innerGroup.overridesParents = true;
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner.Owner()));
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner.Owner()), 0.5f);
  // A disabled group loses its override as well, so the walk goes on to the outer group and meets
  // its denial again.
  innerGroup.SetEnabled(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner.Owner())) << "a disabled group does not count";
}

TEST_F(UiTest, AButtonClicksThroughItsEventListOnlyWhileInteractable) {
  RegisterCounter();
  auto& canvas = MakeCanvas();
  auto& rect = MakeRect(canvas.Owner(), "Play", Vec2(10, 10));
  auto& button = rect.Owner().AddComponent<UiButton>();
  auto& counter = world.Create("Score").AddComponent<Counter>();
  // The target is the object; the component and the method are looked up by their registered
  // names.
  button.onClick.AddCall(counter.Owner(), "Vorn.Tests.Ui.Counter", "Count");
  int listened = 0;
  const auto listener = Engine::Callback::From([&] { ++listened; });
  button.onClick.AddListener(listener);

  EXPECT_TRUE(button.Click());
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(listened, 1);
  // Clicks are blocked first by the button's own flag and then by a group on the canvas above it.
  // Neither may reach the list, so the counter still stands at 1 afterwards.
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  canvas.Owner().AddComponent<CanvasGroup>().interactable = false;
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(counter.clicks, 1);

  canvas.GetComponent<CanvasGroup>()->interactable = true;
  // Makes the button's own list click the button again. Without a guard this would recurse without
  // end; the inner click is refused and logged instead, and the counter goes from 1 to 2 only.
  button.onClick.AddCall(button, "", "Click");
  EXPECT_TRUE(button.Click()) << "a list that clicks its own button runs once";
  EXPECT_EQ(counter.clicks, 2);
  EXPECT_TRUE(world.LogLines().Contains("was clicked from its own onClick"));
}

TEST_F(UiTest, AnEventListCallThatNoLongerResolvesIsReportedWhenItFiresAndTheRestRun) {
  RegisterCounter();
  auto& counter = world.Create("Score").AddComponent<Counter>();
  Engine::EventList<> list;
  // Adding a call does not check the name; the problem shows when the list is invoked. The bad
  // call is added first so that the good one after it proves that the list goes on.
  list.AddCall(counter.Owner(), "Vorn.Tests.Ui.Counter", "Missing");
  list.AddCall(counter, "", "Count");
  list.Invoke();
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_TRUE(world.LogLines().Contains("has no callable method 'Missing'"));
}

TEST_F(UiTest, AnEventListThatCarriesAValueHandsItToMethodsOfThatArgumentAndToItsListeners) {
  RegisterCounter();
  auto& tally = world.Create("Tally").AddComponent<Tally>();
  Engine::EventList<std::int32_t> gained;
  gained.AddCall(tally, "", "Add");
  // A method that takes nothing may be called by an event that carries a value; the value is
  // simply dropped.
  gained.AddCall(tally.Owner(), "Vorn.Tests.Ui.Tally", "Ping");
  gained.AddListener(Engine::Delegate<std::int32_t>::From(
      [&](std::int32_t n) { tally.heard.push_back("value listener " + std::to_string(n)); }));
  gained.Invoke(12);
  // The calls run first, in the order they were added, and the listeners after them.
  EXPECT_EQ(tally.heard, (std::vector<std::string>{"Add 12", "Ping", "value listener 12"}));
  std::vector<Engine::Reflection::SettingProblem> problems;
  gained.CheckSettings(problems);
  EXPECT_TRUE(problems.empty());

  // A method whose argument the event does not carry is refused, when it fires and when
  // the list is checked; the other entries run.
  tally.heard.clear();
  Engine::EventList<> plain;
  plain.AddCall(tally, "", "Add");
  plain.AddCall(tally, "", "Ping");
  plain.Invoke();
  gained.AddCall(tally, "", "Name");
  gained.Invoke(3);
  // The plain list contributes only the first Ping, because Add needs a number it does not carry.
  // The other list then runs Add and Ping, refuses Name and still reaches its listener.
  EXPECT_EQ(tally.heard, (std::vector<std::string>{"Ping", "Add 3", "Ping", "value listener 3"}));
  EXPECT_TRUE(world.LogLines().Contains("Vorn.Tests.Ui.Tally.Add takes (int), and the event carries nothing"));
  // Both checks append to the same vector, which was empty until now. So problems[0] is the plain
  // list's first call and problems[1] is the third call of the other list, the Name entry.
  plain.CheckSettings(problems);
  gained.CheckSettings(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].field, "calls[0].methodName");
  EXPECT_EQ(problems[1].field, "calls[2].methodName");
  EXPECT_NE(problems[1].message.find("Tally.Name takes (string), and the event carries (int)"), std::string::npos)
      << problems[1].message;
}

namespace {

class UiSceneFile : public Testing::UiTest {
 protected:
  // The types must be registered before any scene text is read, since the texts name them.
  void SetUp() override { RegisterCounter(); }

  // Wraps the given components in a scene of two objects. The caller's components belong to the
  // second one, so issue paths begin with $.objects[1]. Ids 1 to 3 are taken, which is why callers
  // number from 4, and a reference to 1 means the Score object that carries the counter.
  Engine::LoadedObjects Read(const std::string& components) {
    const std::string text = R"({"format":"vorn.scene","version":1,"name":"Menu","objects":[
      {"id":1,"name":"Score","components":[{"id":2,"type":"Vorn.Tests.Ui.Counter","fields":{}}]},
      {"id":3,"name":"Play","components":)" +
                             components + "}]}";
    return Engine::SceneFile::ReadScene(text, "menu.scene.json");
  }

  // Returns the text of the first issue whose path matches exactly. When nothing matches the
  // result is empty, which the tests use to show that an entry was accepted.
  static std::string IssueAt(const Engine::LoadedObjects& loaded, const std::string& path) {
    for (const auto& issue : loaded.issues) {
      if (issue.path == path) return issue.Text();
    }
    return "";
  }
};

}  // namespace

TEST_F(UiSceneFile, BadSettingsAreRefusedWithFileAndEntryAndTheRestLoads) {
  const auto loaded = Read(R"([
    {"id":4,"type":"Vorn.Engine.Ui.UiRect","fields":{"size":{"x":-5,"y":20},"anchoredPosition":{"x":7,"y":8}}},
    {"id":5,"type":"Vorn.Engine.Ui.UiImage","fields":{"fillMethod":7,"sprite":"star"}}])");
  // Asserted, because the lookups below index the second root: bad fields must not cost the object
  // that holds them.
  ASSERT_EQ(loaded.roots.size(), 2u);
  const std::string size = IssueAt(loaded, "$.objects[1].components[0].fields.size");
  EXPECT_NE(size.find("menu.scene.json"), std::string::npos) << size;
  EXPECT_NE(size.find("must not be negative"), std::string::npos) << size;
  const std::string fill = IssueAt(loaded, "$.objects[1].components[1].fields.fillMethod");
  EXPECT_NE(fill.find("unknown fill method 7"), std::string::npos) << fill;

  const auto& play = *loaded.roots[1];
  const auto* rect = play.GetComponent<Engine::Ui::UiRect>();
  const auto* image = play.GetComponent<UiImage>();
  ASSERT_TRUE(rect && image);
  // The size is refused as a whole: y was a valid 20, yet it falls back to 100 together with the
  // negative x.
  EXPECT_EQ(rect->size, Vec2(100, 100)) << "the refused size keeps its default";
  EXPECT_EQ(rect->anchoredPosition, Vec2(7, 8)) << "the good fields of the same component load";
  // The refused number 7 leaves the fill method at its default, while the sprite given next to it
  // still loads.
  EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(image->sprite, "star");
}

TEST_F(UiSceneFile, EventListEntriesNamingMissingTargetsTypesOrMethodsAreEachReported) {
  // Each entry after the first breaks one thing: a misspelled method, a misspelled type, a known
  // type that the target does not have, and no target. The path of each issue ends in the part
  // that has to be corrected.
  const auto loaded = Read(R"([{"id":4,"type":"Vorn.Engine.Ui.UiButton","fields":{"onClick":{"calls":[
      {"target":{"ref":1},"componentType":"Vorn.Tests.Ui.Counter","methodName":"Count"},
      {"target":{"ref":1},"componentType":"Vorn.Tests.Ui.Counter","methodName":"Cuont"},
      {"target":{"ref":1},"componentType":"Vorn.Tests.Ui.Countr","methodName":"Count"},
      {"target":{"ref":1},"componentType":"Vorn.Engine.Ui.UiButton","methodName":"Click"},
      {"target":null,"componentType":"Vorn.Tests.Ui.Counter","methodName":"Count"}]}}}])");
  const std::string base = "$.objects[1].components[0].fields.onClick.calls";
  EXPECT_EQ(IssueAt(loaded, base + "[0].methodName"), "");
  EXPECT_NE(IssueAt(loaded, base + "[1].methodName").find("has no callable method 'Cuont'; it has Count"),
            std::string::npos);
  EXPECT_NE(IssueAt(loaded, base + "[2].componentType").find("did you mean Vorn.Tests.Ui.Counter?"), std::string::npos);
  EXPECT_NE(IssueAt(loaded, base + "[3].componentType").find("'Score' has no Vorn.Engine.Ui.UiButton component"),
            std::string::npos);
  EXPECT_NE(IssueAt(loaded, base + "[4].target").find("no target is set"), std::string::npos);
  EXPECT_NE(IssueAt(loaded, base + "[1].methodName").find("menu.scene.json"), std::string::npos);

  // The entries stay as written and the good one runs.
  Engine::Scene& scene = world.App().CreateScene("Menu");
  auto roots = std::move(const_cast<Engine::LoadedObjects&>(loaded).roots);
  auto& score = scene.Add(std::move(roots[0]));
  auto& play = scene.Add(std::move(roots[1]));
  auto* button = play.GetComponent<UiButton>();
  // All five entries are kept, the four faulty ones included, so reading a file does not silently
  // drop what was written in it.
  ASSERT_EQ(button->onClick.calls.size(), 5u);
  EXPECT_TRUE(button->Click());
  // Exactly one entry resolves, so a single click counts once; the faulty ones neither count nor
  // stop it.
  EXPECT_EQ(score.GetComponent<Counter>()->clicks, 1);
}

TEST_F(UiSceneFile, AnEntryNamingAnIdTheFileDoesNotHoldCostsOnlyThatEntry) {
  // The scene holds only ids 1 to 4, so 99 points at nothing. The entry is well formed otherwise,
  // which puts the issue on the reference itself and not on the type or the method.
  auto loaded = Read(R"([{"id":4,"type":"Vorn.Engine.Ui.UiButton","fields":{"onClick":{"calls":[
      {"target":{"ref":99},"componentType":"Vorn.Tests.Ui.Counter","methodName":"Count"},
      {"target":{"ref":1},"componentType":"Vorn.Tests.Ui.Counter","methodName":"Count"}]}}}])");
  const std::string base = "$.objects[1].components[0].fields.onClick.calls";
  const std::string missing = IssueAt(loaded, base + "[0].target.ref");
  EXPECT_NE(missing.find("menu.scene.json"), std::string::npos) << missing;
  EXPECT_NE(missing.find("id 99"), std::string::npos) << missing;
  EXPECT_EQ(IssueAt(loaded, base + "[1].methodName"), "");

  Engine::Scene& scene = world.App().CreateScene("Menu");
  // Both objects are moved into the scene before the click, because the surviving call leads from
  // the button on one to the counter on the other.
  auto& score = scene.Add(std::move(loaded.roots[0]));
  auto& play = scene.Add(std::move(loaded.roots[1]));
  play.GetComponent<UiButton>()->Click();
  EXPECT_EQ(score.GetComponent<Counter>()->clicks, 1) << "the entry after the bad one loaded";
}
