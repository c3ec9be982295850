#pragma once
// The level scene's side of the level state: moves the status on request, measures the
// level's time on the game clock, and fires StatusChanged for every status change of the
// asset while it lives. Created, it starts the level before it begins to listen, so every
// level scene begins in Start with levelTime 0 without hearing its own start.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/runtime/Callback.h"
#include "engine/runtime/Object.h"
#include "modules/levels/models/LevelStateScriptableModel.h"

namespace Vorn::LevelLogic::Components {

class LevelStateHandler final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Models::LevelStateScriptableModel> levelState;
  Core::Base::InputCorePort StartLevel;
  Core::Base::InputCorePort FailLevel;
  Core::Base::InputCorePort FinishLevel;
  Core::Base::InputCorePort EndLevel;
  Core::Base::InputCorePort FastFinishLevel;
  Core::Base::OutputCorePort StatusChanged;

  void OnStartLevel();
  // Leaves levelTime alone.
  void OnFailLevel();
  void OnFinishLevel();
  void OnEndLevel();
  void OnFastFinishLevel();
  // levelTime = game clock - the last start.
  void UpdateLevelTime();

  // The state asset; "levelState is not set" when it is missing.
  Models::LevelStateScriptableModel& State() const;

  static void Reflect(Core::Base::NodeBuilder<LevelStateHandler>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  void OnStatusChanged();
  Engine::Callback Listener();
  double GameClock() const;

  float _startTime = 0;
  Engine::Ref<Models::LevelStateScriptableModel> _listened;
};

}  // namespace Vorn::LevelLogic::Components
