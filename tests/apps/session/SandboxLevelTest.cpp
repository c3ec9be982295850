// The sandbox level as the main job plays it: content/scenes/Sandbox.scene.json, a scripted
// pointer on its joystick, the creature's body moved by the physics step, the level
// finished by its own graph. A second run on the same data folder finds what the first
// one saved.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "apps/session/Session.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "modules/kinematics/KinematicMovable.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "modules/playtest/PlayReport.h"
#include "modules/playtest/PointerScript.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"
#include "support/World.h"

namespace Vorn::Testing::Sandbox {
namespace {

using JoysticToRigidbody::Components::KinematicMovable;
using LevelLogic::Models::LevelStateScriptableModel;
using LevelLogic::Models::LevelStatus;
using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

// A snapshot copied out while the app still runs. Most defaults are values no test expects (exit
// status -1, status Fail, counter -1, no state name), so anything the end callback could not read
// shows up as a mismatch. A moveSpeed of -1 would pass the at-rest bound, so found has to be
// asserted before it.
struct Outcome {
  int exitStatus = -1;
  bool found = false;
  Engine::Vec3 position{0.0f};
  float moveSpeed = -1;
  std::string animatorState;
  float animatorMoveSpeed = -1;
  LevelStatus status = LevelStatus::Fail;
  int counter = -1;
  std::vector<std::string> lines;
  std::vector<std::string> problems;
};

class SandboxLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VORN_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "VORN_SOURCE_DIR is not set";
    content = std::filesystem::path(source) / "content";
    // The process id keeps test processes that run side by side out of each other's folder.
    // Whatever an earlier process with the same id left is removed, because the first run must
    // find no saved counter.
    dataDir = std::filesystem::temp_directory_path() / ("vorn-sandbox-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override {
    // googletest calls TearDown even when SetUp skips, and then dataDir is still empty.
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  // Runs a whole session on the fixture's data folder and leaves that folder in place, so a second
  // call within one test starts from what the first one saved.
  Outcome Play(double seconds = 6) {
    Outcome outcome;
    // Has to exist before the session starts and be read before Play returns, since the lines and
    // problems are both taken from it.
    Engine::ScopedLogCapture capture;
    Session::Options options;
    options.scene = "Sandbox";
    options.contentRoot = content;
    options.dataDir = dataDir;
    options.seconds = seconds;
    options.atEnd = [&](Engine::Application& app) {
      auto* assets = app.GetSystem<Engine::AssetDatabase>();
      if (auto state = assets->Get<LevelStateScriptableModel>("SandboxLevelState")) outcome.status = state->Status();
      if (auto counter = assets->Get<QuantitativeResourceScriptableModel>("SandboxLevelsFinished")) {
        outcome.counter = counter->Amount();
      }
      auto* scene = app.GetSystem<Engine::SceneManager>()->CurrentScene();
      auto* creature = scene != nullptr ? scene->Find("Creature") : nullptr;
      // The status and the counter are already read at this point, so a run without the creature
      // still reports them and only found stays false.
      if (creature == nullptr) return;
      outcome.found = true;
      outcome.position = creature->GetTransform().Position();
      auto* mover = creature->GetComponent<KinematicMovable>();
      outcome.moveSpeed = mover->MoveSpeed();
      if (auto* animator = mover->Animator(); animator != nullptr && animator->CurrentState() != nullptr) {
        outcome.animatorState = animator->CurrentState()->name;
        outcome.animatorMoveSpeed = animator->Float("MoveSpeed");
      }
    };
    outcome.exitStatus = Session::Run(options);
    outcome.lines = capture->Texts();
    outcome.problems = capture->Texts(Engine::LogLevel::Warning);
    // Errors go behind the warnings, not in log order. Comparing problems with a full list
    // therefore rules out unexpected entries of both levels.
    for (auto& error : capture->Texts(Engine::LogLevel::Error)) outcome.problems.push_back(error);
    return outcome;
  }

  std::filesystem::path content;
  std::filesystem::path dataDir;
};

TEST_F(SandboxLevel, ThePointerDrivesTheCreatureRightTheLevelFinishesAndTheCounterIsKept) {
  const Outcome run = Play();
  ASSERT_EQ(run.exitStatus, 0) << ::testing::PrintToString(run.lines);
  ASSERT_TRUE(run.found);
  EXPECT_GT(run.position.x, 4.0f) << "three seconds at top speed to the right";
  EXPECT_NEAR(run.position.y, 0.0f, 1e-3f) << "no gravity, no climb";
  EXPECT_LT(run.moveSpeed, 0.01f) << "at rest after the release";
  EXPECT_EQ(run.animatorState, "Idle") << "the animator heard the creature stop";
  EXPECT_FLOAT_EQ(run.animatorMoveSpeed, run.moveSpeed);
  // The final state alone cannot show that the creature ever walked, so the log is searched for
  // the change into Walk.
  EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& line) {
    return line.find("state Walk") != std::string::npos;
  })) << "and walk while it moved";
  EXPECT_EQ(run.problems, std::vector<std::string>{"No Stored data to Load: SandboxLevelsFinished"})
      << "a first run finds no counter, and nothing else goes wrong";
  int reports = 0;
  // A report has to start with "t=" and fall on a whole second: "t=3.00s Creature" counts,
  // "t=3.50s Creature" does not.
  for (const std::string& line : run.lines)
    reports += line.rfind("t=", 0) == 0 && line.find(".00s Creature") != std::string::npos;
  EXPECT_EQ(reports, 6) << "one line per second of game time: " << ::testing::PrintToString(run.lines);
  EXPECT_EQ(run.status, LevelStatus::Finished);
  EXPECT_EQ(run.counter, 1);
  const auto finished = std::find(run.lines.begin(), run.lines.end(), "Level finished; the reward is saved");
  ASSERT_NE(finished, run.lines.end());
  // The search begins at the finishing line, so a counter printed only before it would not pass.
  EXPECT_NE(std::find(finished, run.lines.end(), "SandboxLevelsFinished: 1"), run.lines.end())
      << "the counter is printed after finishing";

  // The data folder is not cleared in between: the warning about missing data has to be gone, and
  // the counter goes from 1 to 2.
  const Outcome again = Play();
  ASSERT_EQ(again.exitStatus, 0);
  EXPECT_TRUE(again.problems.empty()) << ::testing::PrintToString(again.problems);
  EXPECT_EQ(again.status, LevelStatus::Finished);
  EXPECT_EQ(again.counter, 2) << "the first run's count was saved and raised again";
  EXPECT_NEAR(again.position.x, run.position.x, 1e-4f) << "the same run, step for step";
}

// Two seconds end the run while the pointer still pushes. A counter of 0, not the default -1, also
// shows that the asset was found.
TEST_F(SandboxLevel, StoppedBeforeTheReleaseTheLevelIsStillRunningAndNothingIsCounted) {
  const Outcome run = Play(2);
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.status, LevelStatus::Start);
  EXPECT_EQ(run.counter, 0);
  EXPECT_GT(run.moveSpeed, 0.9f) << "still pushed to the right";
  EXPECT_EQ(run.animatorState, "Walk");
}

}  // namespace
}  // namespace Vorn::Testing::Sandbox
