/*
 * Carries a graph's level requests to the state asset and keeps levelTime up to date beside them.
 * Reflect ties each input port to its On method, which changes the status through State(); the
 * asset then invokes its event, and OnStatusChanged passes that on as StatusChanged. Configure
 * starts the level and then registers the listener, which Destroying removes again.
 */
#include "modules/levels/components/LevelStateHandler.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"

namespace Vorn::LevelLogic::Components {

Models::LevelStateScriptableModel& LevelStateHandler::State() const {
  if (auto* asset = levelState.Get()) return *asset;
  throw Engine::ConfigurationError("levelState is not set");
}

double LevelStateHandler::GameClock() const {
  const Engine::Application* app = App();
  return app ? app->GetTime().GameTime() : 0.0;
}

// Configure and Destroying both build their callback here, so the one removed is bound to the same
// method and object as the one added.
Engine::Callback LevelStateHandler::Listener() {
  return Engine::Callback::Bind<&LevelStateHandler::OnStatusChanged>(this);
}

void LevelStateHandler::Configure() {
  OnStartLevel();
  auto& asset = State();
  asset.onLevelStatusChanged.AddListener(Listener());
  // Remembers the asset that was really listened to, so Destroying unregisters from that one even
  // if levelState points elsewhere by then.
  _listened.Reset(&asset);
}

void LevelStateHandler::Destroying() {
  if (auto* asset = _listened.Get()) asset->onLevelStatusChanged.RemoveListener(Listener());
  _listened.Reset();
}

void LevelStateHandler::OnStatusChanged() {
  StatusChanged.Invoke();
}

void LevelStateHandler::OnStartLevel() {
  auto& state = State();
  // The status change is announced inside this call, before levelTime is reset, so a listener
  // still reads the previous time.
  state.StartLevel();
  _startTime = static_cast<float>(GameClock());
  state.SetLevelTime(0);
}

void LevelStateHandler::OnFailLevel() {
  State().FailLevel();
}

void LevelStateHandler::OnFinishLevel() {
  State().FinishLevel();
  // Measured even when the level was already Finished, so a repeated request moves levelTime on;
  // likewise, finishing after 30 seconds and ending after 34 leaves 34.
  UpdateLevelTime();
}

void LevelStateHandler::OnEndLevel() {
  State().EndLevel();
  UpdateLevelTime();
}

void LevelStateHandler::OnFastFinishLevel() {
  State().FastFinishLevel();
  UpdateLevelTime();
}

void LevelStateHandler::UpdateLevelTime() {
  // A level started at clock 12 and finished at 45.5 gets 33.5 seconds.
  State().SetLevelTime(static_cast<float>(GameClock()) - _startTime);
}

void LevelStateHandler::Reflect(Core::Base::NodeBuilder<LevelStateHandler>& t) {
  t.Base<Core::Base::CoreComponent>().Group("LevelLogic");
  t.Field("levelState", &LevelStateHandler::levelState);
  t.Input<&LevelStateHandler::StartLevel, &LevelStateHandler::OnStartLevel>("StartLevel");
  t.Input<&LevelStateHandler::FailLevel, &LevelStateHandler::OnFailLevel>("FailLevel");
  t.Input<&LevelStateHandler::FinishLevel, &LevelStateHandler::OnFinishLevel>("FinishLevel");
  t.Input<&LevelStateHandler::EndLevel, &LevelStateHandler::OnEndLevel>("EndLevel");
  t.Input<&LevelStateHandler::FastFinishLevel, &LevelStateHandler::OnFastFinishLevel>("FastFinishLevel");
  t.Output<&LevelStateHandler::StatusChanged>("StatusChanged");
  t.Field("_startTime", &LevelStateHandler::_startTime).Private();
  t.Internal(&LevelStateHandler::_listened);
  t.Method<&LevelStateHandler::OnStartLevel>("OnStartLevel");
  t.Method<&LevelStateHandler::OnFailLevel>("OnFailLevel");
  t.Method<&LevelStateHandler::OnFinishLevel>("OnFinishLevel");
  t.Method<&LevelStateHandler::OnEndLevel>("OnEndLevel");
  t.Method<&LevelStateHandler::OnFastFinishLevel>("OnFastFinishLevel");
  t.Method<&LevelStateHandler::UpdateLevelTime>("UpdateLevelTime");
}

}  // namespace Vorn::LevelLogic::Components
