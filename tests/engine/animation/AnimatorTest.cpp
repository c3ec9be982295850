// Animator state machines: the creature's controller from content driven by "MoveSpeed"
// and the "Eat" trigger, every condition mode, exit times, transitions from any state,
// state behaviours (including ones that go away or throw), unknown parameters, and the
// problems a controller file can have.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

// Most tests here put an Animator on an object, give it a controller by name or as an object built
// in code, set parameters and step the world at 60 frames a second. A step advances the current
// state, checks the transitions against the parameters and tells the registered behaviours about
// exits and entries; the tests then read the state, the blend and the log. The named controllers
// come from the content folder, found through an environment variable or else under the working
// directory. The last group needs no animator: it passes JSON to the controller reader and checks
// which problems are listed and what survives of the controller.
std::filesystem::path ContentRoot() {
  const char* source = std::getenv("VORN_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

// Records what it hears as "Entered Walk" / "Exited Idle".
class Recorder final : public StateBehaviour {
 public:
  // Calls are kept in the order they arrive and compared as a whole list, so an extra or misplaced
  // call fails a test too.
  std::vector<std::string> heard;
  void StateEntered(Animator& animator, const AnimatorState& state) override {
    heard.push_back("Entered " + state.name);
  }
  void StateExited(Animator& animator, const AnimatorState& state) override { heard.push_back("Exited " + state.name); }
};

// Sets a parameter in its per-frame callback and reads the state after the frame's systems.
class Mover final : public Component {
 public:
  float speed = 0;
  std::string stateSeenLate;

 protected:
  // The parameter is written again in each frame, so a test changes the speed field and not the
  // parameter itself. The object must also hold an Animator, as the pointer is used unchecked.
  void Update() override { GetComponent<Animator>()->SetFloat("MoveSpeed", speed); }
  // By the time this runs the animator has done its work for the frame, so a transition caused by
  // this frame's Update is already visible. Without a current state the text is empty.
  void LateUpdate() override {
    const AnimatorState* s = GetComponent<Animator>()->CurrentState();
    stateSeenLate = s ? s->name : "";
  }
};

// The length is in seconds of play at normal speed, so the default of 1 lasts 60 frames. Clip and
// other settings keep their defaults.
AnimatorState MakeState(std::string name, float length = 1.0f) {
  AnimatorState state;
  state.name = std::move(name);
  state.length = length;
  return state;
}

// The parameter is the index returned by AddParameter, not a name. The tests of Bool and Trigger
// parameters leave the threshold at 0.
AnimatorCondition When(std::size_t parameter, ConditionMode mode, float threshold = 0) {
  AnimatorCondition c;
  c.parameter = parameter;
  c.mode = mode;
  c.threshold = threshold;
  return c;
}

// The ends are indexes returned by AddState, or AnyState as the source. No exit time is set, so
// the conditions alone decide; callers that need exitTime or toSelf set them before passing the
// transition to AddTransition.
AnimatorTransition MakeTransition(std::size_t from, std::size_t to, std::vector<AnimatorCondition> conditions) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(conditions);
  return t;
}

class AnimatorTest : public WorldTest {
 protected:
  // The asset database is added in the constructor, ahead of any test body, so it is there when an
  // animator looks up its controller by name.
  AnimatorTest() { world.App().AddSystem<AssetDatabase>(ContentRoot()); }

  // This sets just the name of the controller; callers step the world before they read the state.
  // Each call makes a new object, so two calls give two animators with the same controller name.
  Animator& CreatureAnimator() {
    auto& animator = world.Create("Creature").AddComponent<Animator>();
    animator.controller = "Creature";
    return animator;
  }

  // A missing state becomes a readable text, so a failed comparison reports "(none)" and does not
  // dereference null.
  std::string State(const Animator& a) const { return a.CurrentState() ? a.CurrentState()->name : "(none)"; }
};

TEST_F(AnimatorTest, CreatureControllerFollowsMoveSpeedAndEats) {
  Animator& animator = CreatureAnimator();
  world.Step();
  ASSERT_NE(animator.Controller(), nullptr);
  EXPECT_TRUE(Animators::Of(world.App()).Issues().empty());
  EXPECT_EQ(State(animator), "Idle");
  EXPECT_EQ(animator.CurrentState()->clip, "Creature_Idle");

  animator.SetFloat("MoveSpeed", 1.0f);
  world.Step();
  EXPECT_EQ(State(animator), "Walk");
  EXPECT_EQ(animator.PreviousState()->name, "Idle");
  // The frame that takes the transition starts the blend at weight 0. Nine more frames of 1/60 s
  // make the 0.15 s after which the weight is 1 and the previous state is dropped.
  EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.0f);
  world.Step(9);  // 0.15 s of blend
  EXPECT_FLOAT_EQ(animator.BlendWeight(), 1.0f);
  EXPECT_EQ(animator.PreviousState(), nullptr);

  // One transition per frame: Walk, then Run.
  animator.SetFloat("MoveSpeed", 5.0f);
  world.Step();
  EXPECT_EQ(State(animator), "Run");
  EXPECT_FLOAT_EQ(animator.Float("MoveSpeed"), 5.0f);

  animator.SetTrigger("Eat");
  world.Step();
  EXPECT_EQ(State(animator), "Eat");
  EXPECT_FALSE(animator.IsTriggerSet("Eat")) << "the transition consumes its trigger";
  // Eat does not loop and leaves at its end (0.8 s): no re-entry from any state meanwhile.
  animator.SetFloat("MoveSpeed", 0.0f);
  // Eat lasts 0.8 s, which is 48 frames. Entering it used no playing time, so 47 frames leave it
  // at 47/48, one short of its end, and the next frame moves on to Idle.
  world.Step(47);
  EXPECT_EQ(State(animator), "Eat");
  EXPECT_NEAR(animator.NormalizedTime(), 47.0f / 48.0f, 1e-4f);
  world.Step();
  EXPECT_EQ(State(animator), "Idle");
  // The four are Idle to Walk, Walk to Run, Run to Eat and Eat to Idle. Entering the default state
  // at the start is not counted.
  EXPECT_EQ(animator.TransitionCount(), 4u);
}

TEST_F(AnimatorTest, RunsAfterPerFrameCallbacksSoAValueSetThereCountsTheSameFrame) {
  SceneObject& creature = world.Create("Creature");
  auto& animator = creature.AddComponent<Animator>();
  animator.controller = "Creature";
  auto& mover = creature.AddComponent<Mover>();
  world.Step();
  EXPECT_EQ(mover.stateSeenLate, "Idle");
  // One step covers the whole path: Update writes the parameter, the animator takes the transition
  // and LateUpdate sees Walk. If animators ran before Update, Walk would show up a frame later.
  mover.speed = 2.0f;
  world.Step();
  EXPECT_EQ(mover.stateSeenLate, "Walk");
}

TEST_F(AnimatorTest, NormalisedTimeFollowsSpeedsAndStopsWithTheClock) {
  Animator& animator = CreatureAnimator();
  animator.speed = 2.0f;
  world.Step(30);  // Idle is 2 s long: half a second at double speed is half the clip
  EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
  // One second at double speed plays 2 s, a whole loop of Idle, so the time goes from 0.5 to 1.5
  // and does not wrap to the fraction.
  world.Step(60);
  EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-4f) << "a looping state counts its loops";

  world.App().GetTime().SetTimeScale(0);
  world.Step(10);
  EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-4f);
  world.App().GetTime().SetTimeScale(1);
  // A disabled animator keeps its place. Once enabled it continues from 1.5, and 30 frames at
  // double speed add half a loop to reach 2.0.
  animator.SetEnabled(false);
  world.Step(10);
  EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-4f);
  animator.SetEnabled(true);
  world.Step(30);
  EXPECT_NEAR(animator.NormalizedTime(), 2.0f, 1e-4f);
}

// --- conditions, built in code ----------------------------------------------------------

struct ConditionCase {
  const char* name;
  AnimatorParameterType type;
  ConditionMode mode;
  // The threshold is a float for integer parameters too, so the integer cases compare with whole
  // values such as 3 or -2.
  float threshold;
  // Which part counts depends on the type: float cases fill the first slot, integer cases the
  // second, as in {0, 3}, and Bool and Trigger cases the third. For a trigger, true means that it
  // is set before the frame.
  AnimatorValue value;
  bool fires;
};

// Declared ahead of the tests and defined further down, so that GoogleTest finds it and prints a
// case by its name rather than as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* out);

class ConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// A is added first and so is the starting state, and one transition leads to B. The first step
// both enters A and checks that transition, so a single frame tells whether the condition held.
TEST_P(ConditionTest, FiresExactlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  auto controller = std::make_shared<AnimatorController>("Conditions");
  const std::size_t p = controller->AddParameter("P", c.type);
  const std::size_t a = controller->AddState(MakeState("A"));
  const std::size_t b = controller->AddState(MakeState("B"));
  controller->AddTransition(MakeTransition(a, b, {When(p, c.mode, c.threshold)}));

  auto& animator = world.Create().AddComponent<Animator>();
  animator.SetController(controller);
  // Each type needs its own setter, since a mismatch is ignored with a warning. The check at the
  // end that nothing was warned about also guards this switch.
  switch (c.type) {
    case AnimatorParameterType::Float: animator.SetFloat("P", c.value.f); break;
    case AnimatorParameterType::Integer: animator.SetInteger("P", c.value.i); break;
    case AnimatorParameterType::Bool: animator.SetBool("P", c.value.b); break;
    case AnimatorParameterType::Trigger:
      // SetTrigger takes no value, so the unset case simply leaves the trigger alone.
      if (c.value.b) animator.SetTrigger("P");
      break;
  }
  world.Step();
  EXPECT_EQ(State(animator), c.fires ? "B" : "A");
  EXPECT_TRUE(world.LogLines().Texts(LogLevel::Warning).empty());
}

using T = AnimatorParameterType;
using M = ConditionMode;
// The cases at the threshold show that Greater and Less are strict: 0.5 fires neither against 0.5.
// The negative case, -1 greater than -2, checks that the sign counts. The names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(ConditionCase{"FloatGreater", T::Float, M::Greater, 0.5f, {0.6f}, true},
                      ConditionCase{"FloatGreaterAtThreshold", T::Float, M::Greater, 0.5f, {0.5f}, false},
                      ConditionCase{"FloatLess", T::Float, M::Less, 0.5f, {0.4f}, true},
                      ConditionCase{"FloatLessAtThreshold", T::Float, M::Less, 0.5f, {0.5f}, false},
                      ConditionCase{"IntegerEquals", T::Integer, M::Equals, 3, {0, 3}, true},
                      ConditionCase{"IntegerEqualsOther", T::Integer, M::Equals, 3, {0, 4}, false},
                      ConditionCase{"IntegerNotEquals", T::Integer, M::NotEquals, 3, {0, 4}, true},
                      ConditionCase{"IntegerNotEqualsSame", T::Integer, M::NotEquals, 3, {0, 3}, false},
                      ConditionCase{"IntegerGreaterNegative", T::Integer, M::Greater, -2, {0, -1}, true},
                      ConditionCase{"BoolIf", T::Bool, M::If, 0, {0, 0, true}, true},
                      ConditionCase{"BoolIfUnset", T::Bool, M::If, 0, {0, 0, false}, false},
                      ConditionCase{"BoolIfNot", T::Bool, M::IfNot, 0, {0, 0, false}, true},
                      ConditionCase{"TriggerIf", T::Trigger, M::If, 0, {0, 0, true}, true},
                      ConditionCase{"TriggerIfUnset", T::Trigger, M::If, 0, {0, 0, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ExitTimeWaitsForTheSourceStateAndAllConditionsMustHold) {
  auto controller = std::make_shared<AnimatorController>("Exit");
  const std::size_t go = controller->AddParameter("Go", AnimatorParameterType::Bool);
  const std::size_t a = controller->AddState(MakeState("A", 1.0f));
  const std::size_t b = controller->AddState(MakeState("B"));
  AnimatorTransition t = MakeTransition(a, b, {When(go, ConditionMode::If)});
  // The exit time is a share of the state's length, not seconds in general: 0.5 of the 1 s state A
  // is reached after 30 frames.
  t.exitTime = 0.5f;
  controller->AddTransition(t);
  auto& animator = world.Create().AddComponent<Animator>();
  animator.SetController(controller);
  world.Step(40);  // past the exit time, but Go is not set
  EXPECT_EQ(State(animator), "A");
  // The exit time has passed long before the condition is met. It is a lower limit and not a
  // single moment, so the transition is taken in the next frame.
  animator.SetBool("Go", true);
  world.Step();
  EXPECT_EQ(State(animator), "B");

  // Play starts A again from its beginning; otherwise the time already played would let the
  // transition go at once. 20 frames reach 0.33, and 11 more make 31, one frame beyond the exit
  // time.
  animator.Play("A");
  world.Step(20);  // Go holds, but only a third of A has played
  EXPECT_EQ(State(animator), "A");
  world.Step(11);
  EXPECT_EQ(State(animator), "B");
}

TEST_F(AnimatorTest, TransitionsFromAnyStateWinAndReenterOnlyWhenAllowed) {
  auto controller = std::make_shared<AnimatorController>("Any");
  const std::size_t hit = controller->AddParameter("Hit", AnimatorParameterType::Trigger);
  const std::size_t walk = controller->AddParameter("Walk", AnimatorParameterType::Bool);
  const std::size_t idle = controller->AddState(MakeState("Idle"));
  const std::size_t moving = controller->AddState(MakeState("Moving"));
  const std::size_t hurt = controller->AddState(MakeState("Hurt"));
  // This transition is added before the one from any state, and both conditions hold in the same
  // frame. Hurt can therefore win only through the precedence of AnyState, not through the order
  // of adding.
  controller->AddTransition(MakeTransition(idle, moving, {When(walk, ConditionMode::If)}));
  controller->AddTransition(MakeTransition(AnyState, hurt, {When(hit, ConditionMode::If)}));
  auto& animator = world.Create().AddComponent<Animator>();
  animator.SetController(controller);
  Recorder recorder;
  animator.AddBehaviour("Hurt", recorder);

  animator.SetBool("Walk", true);
  animator.SetTrigger("Hit");
  world.Step();
  EXPECT_EQ(State(animator), "Hurt") << "transitions from any state are checked first";
  // The animator is already in Hurt and the transition does not allow entering it again, so three
  // frames change nothing. The trigger stays set and would fire later from another state, which is
  // why ResetTrigger exists as a way to withdraw it.
  animator.SetTrigger("Hit");
  world.Step(3);
  EXPECT_EQ(recorder.heard, std::vector<std::string>{"Entered Hurt"});
  EXPECT_TRUE(animator.IsTriggerSet("Hit")) << "an untaken transition leaves its trigger set";
  animator.ResetTrigger("Hit");
  EXPECT_FALSE(animator.IsTriggerSet("Hit"));

  auto reentering = std::make_shared<AnimatorController>("Reentering");
  const std::size_t hit2 = reentering->AddParameter("Hit", AnimatorParameterType::Trigger);
  reentering->AddState(MakeState("Idle"));
  const std::size_t hurt2 = reentering->AddState(MakeState("Hurt"));
  AnimatorTransition again = MakeTransition(AnyState, hurt2, {When(hit2, ConditionMode::If)});
  // This flag is the one difference that matters from the controller above: the target may now be
  // the state the animator is already in.
  again.toSelf = true;
  reentering->AddTransition(again);
  auto& other = world.Create().AddComponent<Animator>();
  other.SetController(reentering);
  Recorder second;
  other.AddBehaviour("Hurt", second);
  // The first pass goes from Idle to Hurt and the second from Hurt to itself. Entering again
  // counts as a full change, with the exit heard before the new entry.
  for (int i = 0; i < 2; ++i) {
    other.SetTrigger("Hit");
    world.Step();
  }
  EXPECT_EQ(second.heard, (std::vector<std::string>{"Entered Hurt", "Exited Hurt", "Entered Hurt"}));
}

// --- behaviours -------------------------------------------------------------------------

class Thrower final : public StateBehaviour {
 public:
  // The exception leaves the callback itself; the animator has to catch it, log its text and carry
  // on with the remaining behaviours.
  void StateEntered(Animator&, const AnimatorState&) override { throw std::runtime_error("boom"); }
};

TEST_F(AnimatorTest, BehavioursHearTheirStatesInOrderAndMayGoAway) {
  Animator& animator = CreatureAnimator();
  Recorder idle;
  Recorder walk;
  Thrower thrower;
  animator.AddBehaviour("Idle", idle);
  // The thrower is registered before the recorder for the same state. If its exception ended the
  // round of calls, the recorder would hear nothing.
  animator.AddBehaviour("Walk", thrower);
  animator.AddBehaviour("Walk", walk);
  {
    // This recorder is destroyed before Walk is ever entered. Had it stayed registered, the entry
    // into Walk would call an object that no longer exists.
    Recorder gone;
    animator.AddBehaviour("Walk", gone);
  }  // unregisters itself
  world.Step();
  animator.SetFloat("MoveSpeed", 1.0f);
  world.Step();
  EXPECT_EQ(idle.heard, (std::vector<std::string>{"Entered Idle", "Exited Idle"}));
  EXPECT_EQ(walk.heard, std::vector<std::string>{"Entered Walk"}) << "a throwing behaviour stops no other";
  EXPECT_TRUE(world.LogLines().Contains("boom"));

  // From here on the recorder must hear nothing, although it is still alive. Its list keeps the
  // one entry it had, so leaving Walk adds no "Exited Walk".
  animator.RemoveBehaviour(walk);
  animator.SetFloat("MoveSpeed", 0.0f);
  world.Step();
  EXPECT_EQ(walk.heard.size(), 1u);
}

TEST_F(AnimatorTest, ABehaviourOutlivesItsAnimator) {
  // The recorder is declared outside the block so that it lives longer than the animator it is
  // registered with. Its own destructor later has to cope with the animator being gone.
  Recorder recorder;
  {
    SceneObject& creature = world.Create("Creature");
    auto& animator = creature.AddComponent<Animator>();
    animator.controller = "Creature";
    animator.AddBehaviour("Idle", recorder);
    world.Step();
    // The animator is destroyed while Idle is its current state. This does not count as leaving
    // the state, so the recorder ends with its entry alone.
    world.App().DestroyImmediate(creature);
  }
  world.Step();
  EXPECT_EQ(recorder.heard, std::vector<std::string>{"Entered Idle"});
}

// --- parameters -------------------------------------------------------------------------

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerNameAndChangeNothing) {
  Animator& animator = CreatureAnimator();
  animator.SetFloat("Speed", 3.0f);
  // The second write to the same unknown name adds no warning, so the four wrong writes in this
  // test give three warnings.
  animator.SetFloat("Speed", 4.0f);
  // Reading an unknown parameter gives 0, not one of the values that were written to it.
  EXPECT_FLOAT_EQ(animator.Float("Speed"), 0.0f);
  // The name exists but its type is Float, so the write is refused rather than converted.
  // MoveSpeed still reads 0 afterwards and the creature stays in Idle.
  animator.SetBool("MoveSpeed", true);
  animator.SetInteger("Eat", 1);
  world.Step();
  EXPECT_EQ(State(animator), "Idle");
  EXPECT_FLOAT_EQ(animator.Float("MoveSpeed"), 0.0f);

  const auto warnings = world.LogLines().Texts(LogLevel::Warning);
  // The count is asserted before the three texts are indexed, so a shorter list ends the test here
  // instead of reading past its end.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("no Float parameter 'Speed' in controller 'Creature'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("parameter 'MoveSpeed' is a Float, not a Bool"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("'Eat' is a Trigger, not a Integer"), std::string::npos) << warnings[2];
}

TEST_F(AnimatorTest, AMissingControllerLeavesTheAnimatorIdleWithOneWarning) {
  // The first name has no file. The second is a path and is refused as a name, which gives a
  // different message.
  for (const char* name : {"Nowhere", "../Creature"}) {
    auto& animator = world.Create().AddComponent<Animator>();
    animator.controller = name;
    // Several frames are run to show that loading is not reported again in each of them. The first
    // animator is still in the world during the second round, and the total is nevertheless one
    // warning for each.
    world.Step(3);
    EXPECT_EQ(animator.CurrentState(), nullptr) << name;
  }
  EXPECT_EQ(world.LogLines().Count("could not be loaded; the animator stays idle"), 2u);
  EXPECT_TRUE(world.LogLines().Contains("no animator controller is named 'Nowhere' (no file Nowhere.controller.json)"));
  EXPECT_TRUE(world.LogLines().Contains("'../Creature' is not a controller name"));
}

TEST_F(AnimatorTest, AnimatorsNamingOneControllerShareIt) {
  Animator& a = CreatureAnimator();
  Animator& b = CreatureAnimator();
  world.Step();
  // Equal pointers mean one shared controller object. Changing a parameter on the first animator
  // then moves that one alone, because the values are not kept in the shared object.
  EXPECT_EQ(a.Controller(), b.Controller());
  a.SetFloat("MoveSpeed", 1.0f);
  world.Step();
  EXPECT_EQ(State(a), "Walk");
  EXPECT_EQ(State(b), "Idle") << "parameters are each animator's own";
}

TEST_F(AnimatorTest, ASceneFileNamesTheControllerOfItsAnimator) {
  const auto root = std::filesystem::temp_directory_path() / "vorn-anim-scene-test";
  // Files left by an earlier run that stopped at a failed assertion are removed first, as the
  // clean-up at the end is not reached in that case.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "animation");
  std::filesystem::copy_file(ContentRoot() / "animation" / "Creature.controller.json",
                             root / "animation" / "Creature.controller.json");
  // The stream is a temporary, so it is closed at the end of this statement and the file is
  // complete before the scene is loaded.
  std::ofstream(root / "Meadow.scene.json") << R"({"format": "vorn.scene", "version": 1, "name": "Meadow",
      "objects": [{"id": 1, "name": "Creature", "components": [
        {"id": 2, "type": "Vorn.Engine.Animator", "fields": {"controller": "Creature", "speed": 0.5}}]}]})";
  // A second application is used because the fixture's own one already has a database that reads
  // the content folder, not this one.
  Application app;
  auto& db = app.AddSystem<AssetDatabase>(root);
  ASSERT_NE(db.LoadScene(app, "Meadow"), nullptr);
  // The text of the first issue is evaluated only when the check fails, so calling front on an
  // empty list does not happen.
  EXPECT_TRUE(db.Issues().empty()) << db.Issues().front().Text();
  SceneObject* creature = app.Find("Creature");
  ASSERT_NE(creature, nullptr);
  auto* animator = creature->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FLOAT_EQ(animator->speed, 0.5f);
  animator->SetFloat("MoveSpeed", 4.0f);
  // Two frames are needed since one transition is taken per frame: the first goes from Idle to
  // Walk, the second from Walk to Run.
  app.StepFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(State(*animator), "Run");
  std::filesystem::remove_all(root);
}

// --- controller files -------------------------------------------------------------------

struct FileCase {
  const char* name;
  // A body that starts with "!" is the exception: the mark is removed and the rest is the whole
  // text, which allows broken JSON or another format name.
  const char* body;  // the members after "format" and "version"
  // The place of the first problem, written as a path from the root "$" with list indexes counted
  // from 0.
  const char* path;
  // Part of the expected message. An empty text matches any message, which the case with broken
  // JSON uses.
  const char* message;
  bool usable;  // a controller is still made
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}
void PrintTo(const ConditionCase& c, std::ostream* out) {
  *out << c.name;
}

class ControllerFileTest : public ::testing::TestWithParam<FileCase> {
 protected:
  Vorn::Engine::ScopedLogCapture capture;
};

// The object is left open after a comma, so a body has to supply at least one member, and the test
// adds the closing brace.
constexpr const char* Header = R"({"format": "vorn.animator", "version": 1, )";

// The reader gets text and a file name, so no file is needed and the name shows up unchanged in
// the issue. Just the first issue is checked; a case may cause further ones.
TEST_P(ControllerFileTest, ReportsFileAndPath) {
  const FileCase& c = GetParam();
  std::vector<LoadIssue> issues;
  const std::string text =
      std::string(c.body).starts_with("!") ? std::string(c.body + 1) : std::string(Header) + c.body + "}";
  auto controller = AnimatorController::Read(text, "Bad.controller.json", issues);
  EXPECT_EQ(controller != nullptr, c.usable);
  // Asserted, not merely expected, because the lines below read the first issue.
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0].file, "Bad.controller.json");
  EXPECT_EQ(issues[0].path, c.path);
  EXPECT_NE(issues[0].message.find(c.message), std::string::npos) << issues[0].message;
}

// The last field shows where the limit lies: no controller is made if the text or format is wrong
// or there is no usable list of states, while other faults still leave one. Each case keeps the
// rest of its file valid so that the intended fault comes first; the transition to an unknown
// state, for example, has an exit time, so it cannot be faulted for lacking one. The default of
// 5000000000 is above 2147483647, the largest 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Problems, ControllerFileTest,
    ::testing::Values(
        FileCase{"NotJson", "!{", "$", "", false},
        FileCase{"WrongFormat", R"(!{"format": "vorn.asset"})", "$.format", "expected \"vorn.animator\"", false},
        FileCase{"NoStates", R"("states": [])", "$.states", "at least one state", false},
        FileCase{"StatesNotAList", R"("states": {"A": {}})", "$.states", "expected an array", false},
        FileCase{"StateWithoutName", R"("states": [{"clip": "x"}, {"name": "A"}])", "$.states[0]", "missing \"name\"",
                 true},
        FileCase{"DuplicateState", R"("states": [{"name": "A"}, {"name": "A"}])", "$.states[1].name",
                 "another state is named 'A'", true},
        FileCase{"ZeroLength", R"("states": [{"name": "A"}, {"name": "B", "length": 0}])", "$.states[1].length",
                 "more than 0", true},
        FileCase{"UnknownParameterType",
                 R"("parameters": [{"name": "P", "type": "Double"}], "states": [{"name": "A"}])",
                 "$.parameters[0].type", R"(expected "Float", "Integer", "Bool" or "Trigger", found "Double")", true},
        FileCase{
            "IntegerDefaultTooBig",
            R"("parameters": [{"name": "P", "type": "Integer", "default": 5000000000}], "states": [{"name": "A"}])",
            "$.parameters[0].default", "32-bit integer", true},
        FileCase{"UnknownDefaultState",
                 R"("defaultState": "C", )"
                 "\"states\": [{\"name\": \"A\"}]",
                 "$.defaultState", "no state is named 'C'", true},
        FileCase{"TransitionToUnknownState",
                 R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}])",
                 "$.transitions[0].to", "no state is named 'Z'", true},
        FileCase{"TransitionWithoutConditionOrExitTime",
                 R"("states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}])",
                 "$.transitions[0]", "needs conditions, an exit time or both", true},
        FileCase{
            "ConditionOnUnknownParameter",
            R"("states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Q", "mode": "If"}]}])",
            "$.transitions[0].conditions[0].parameter", "no parameter is named 'Q'", true},
        FileCase{
            "FloatTestedWithIf",
            R"("parameters": [{"name": "P", "type": "Float"}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": "If"}]}])",
            "$.transitions[0].conditions[0].mode", "Float parameter 'P' cannot be tested with \"If\"", true},
        FileCase{
            "NegativeDuration",
            R"("states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": -1}])",
            "$.transitions[0].duration", "0 or more", true},
        FileCase{
            "AnyStateWithFrom",
            R"("states": [{"name": "A"}], "transitions": [{"anyState": true, "from": "A", "to": "A", "exitTime": 1}])",
            "$.transitions[0].from", "names no \"from\"", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One fault can lead to another. State B is dropped because its speed is a text, so the transition
// to B then names a state that does not exist and is dropped as well. The parameter with a number
// for a name is lost on its own.
TEST(ControllerFile, ABadEntryCostsOnlyItself) {
  Vorn::Engine::ScopedLogCapture capture;
  std::vector<LoadIssue> issues;
  auto controller =
      AnimatorController::Read(std::string(Header) +
                                   R"("parameters": [{"name": "Go", "type": "Bool"}, {"name": 3, "type": "Bool"}],
             "states": [{"name": "A"}, {"name": "B", "speed": "fast"}, {"name": "C", "clip": "c", "length": 2}],
             "transitions": [{"from": "A", "to": "B", "exitTime": 1},
                             {"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "If"}]}]})",
                               "Mixed.controller.json", issues);
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].path, "$.parameters[1].name");
  EXPECT_EQ(issues[1].path, "$.states[1].speed");
  EXPECT_EQ(issues[2].path, "$.transitions[0].to");
  EXPECT_EQ(controller->Parameters().size(), 1u);
  ASSERT_EQ(controller->States().size(), 2u);
  EXPECT_EQ(controller->States()[1].clip, "c");
  EXPECT_FLOAT_EQ(controller->States()[1].length, 2.0f);
  ASSERT_EQ(controller->Transitions().size(), 1u);
  // Indexes refer to the states that were kept, not to their places in the file. C is third in the
  // file but second after B is dropped, so the transition from A to C points to 1.
  EXPECT_EQ(controller->Transitions()[0].to, 1u);
}

TEST(ControllerFile, ALoadedFileNamesItselfInItsProblems) {
  Vorn::Engine::ScopedLogCapture capture;
  const auto root = std::filesystem::temp_directory_path() / "vorn-anim-controller-test";
  std::filesystem::remove_all(root);
  // The file lies in a subfolder while Load gets just the root and the bare name, so the search
  // must go down into folders.
  std::filesystem::create_directories(root / "nested");
  std::ofstream(root / "nested" / "Broken.controller.json")
      << R"({"format": "vorn.animator", "states": [{"name": ""}]})";
  std::vector<LoadIssue> issues;
  EXPECT_EQ(AnimatorController::Load(root, "Broken", issues), nullptr);
  // The state with an empty name is dropped first, which leaves no state at all. That is the
  // second issue, and the reason why no controller is returned.
  ASSERT_EQ(issues.size(), 2u);
  // Only the last part of the path is compared, so the test does not depend on how the folders in
  // front of it are written.
  EXPECT_EQ(std::filesystem::path(issues[0].file).filename(), "Broken.controller.json");
  EXPECT_EQ(issues[0].path, "$.states[0].name");
  EXPECT_EQ(issues[1].path, "$.states");
  std::filesystem::remove_all(root);
}

}  // namespace
