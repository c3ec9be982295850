/*
 * Writes the state of a running game to the log as text, at a fixed interval of game time and
 * whenever the Report input fires. Both ways use Line, which builds the text from the mover and,
 * if set, the level state; a report on request also adds the counter. Configure sets the first due
 * time, and Update moves it on after each timed line.
 */
#include "modules/playtest/PlayReport.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace Vorn::Playtest::Components {

namespace {

// A piece longer than 255 characters is cut off, since snprintf never writes past the buffer and
// always ends the text.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

const char* StatusName(LevelLogic::Models::LevelStatus status) {
  switch (status) {
    case LevelLogic::Models::LevelStatus::Start: return "Start";
    case LevelLogic::Models::LevelStatus::Fail: return "Fail";
    case LevelLogic::Models::LevelStatus::Finished: return "Finished";
    case LevelLogic::Models::LevelStatus::Ended: return "Ended";
  }
  // Reached only by a value outside the four named ones.
  return "unknown";
}

}  // namespace

void PlayReport::Configure() {
  if (!mover) throw Engine::ConfigurationError("mover is not set");
  // The first timed line comes after one full interval, not at time 0.
  _next = interval;
}

std::string PlayReport::Line() const {
  const double time = App() != nullptr ? App()->GetTime().GameTime() : 0.0;
  std::string line = Format("t=%.2fs", time);
  if (mover) {
    const Engine::Vec3 p = mover->Owner().GetTransform().Position();
    line += Format(" %s at (%.2f, %.2f, %.2f) MoveSpeed %.2f", mover->Owner().Name().c_str(), p.x, p.y, p.z,
                   mover->MoveSpeed());
    if (const auto* animator = mover->Animator()) {
      const auto* state = animator->CurrentState();
      line += Format(" (animator: MoveSpeed %.2f, state %s)", animator->Float("MoveSpeed"),
                     state != nullptr ? state->name.c_str() : "none");
    }
  }
  if (levelState) line += Format(" level %s", StatusName(levelState->Status()));
  return line;
}

void PlayReport::OnReport() {
  // The timed schedule is left alone, so a requested line does not delay the next timed one.
  Engine::Log::Info(Line());
  if (counter) Engine::Log::Info(counter->Name() + ": " + std::to_string(counter->Amount()));
}

void PlayReport::Update() {
  // Besides switching timed lines off, this protects the loop below, which would never end with a
  // step of zero or less.
  if (interval <= 0) return;
  const double time = App()->GetTime().GameTime();
  // A tolerance of a thousandth of a second, so a line due at 1 s is not pushed one frame
  // late by the frame time's rounding.
  if (time + 1e-3 < _next) return;
  // A long frame gets one line, not one per missed interval: with interval 1 and _next 2, a frame
  // at 3.4 s logs once and moves _next to 4.
  Engine::Log::Info(Line());
  while (_next <= time + 1e-3) _next += interval;
}

void PlayReport::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // The finite test is needed for NaN, which would pass the comparison with 0.
  if (!std::isfinite(interval) || interval <= 0) {
    problems.push_back({"interval", "the interval must be a positive number of seconds; 1 is kept"});
    interval = 1;
  }
}

void PlayReport::Reflect(Core::Base::NodeBuilder<PlayReport>& t) {
  t.Base<Core::Base::CoreComponent>()
      .Group("Playtest")
      .With(Engine::Reflection::SettingsCheck::Of<&PlayReport::CheckSettings>());
  t.Field("mover", &PlayReport::mover);
  t.Field("levelState", &PlayReport::levelState);
  t.Field("counter", &PlayReport::counter);
  t.Field("interval", &PlayReport::interval);
  t.Input<&PlayReport::Report, &PlayReport::OnReport>("Report");
  t.Internal(&PlayReport::_next);
}

}  // namespace Vorn::Playtest::Components
