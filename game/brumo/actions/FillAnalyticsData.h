#pragma once
// Fills the level's analytics record before its report: the name of the level's world
// template, and a level number that counts how often a new highest level was played
// (kept under "LastBrumo" and "LevelIdx" in the store; a replay repeats the number); with
// timeFromModel also the level state's time in whole seconds. Goes on.

#include <cstdint>

#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "core/base/CoreAction.h"
#include "game/brumo/actions/RewardHolders.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "modules/levels/components/LevelStateHandler.h"

namespace Game::Brumo::Actions {

class FillAnalyticsData final : public Vorn::Core::Base::CoreAction {
  Vorn::Core::Base::Injected<Vorn::KelvoAnalytics::Components::LevelAnalyticsData> _levelAnalyticsData;
  Vorn::Core::Base::Injected<QuantitativeResourceHandler> _quantitativeResource;
  Vorn::Core::Base::Injected<Components::EnvironmentScriptableListHolder> _environment;
  Vorn::Core::Base::Injected<Vorn::LevelLogic::Components::LevelStateHandler> _levelStateHandler;

 public:
  static constexpr const char* LastBrumoKey = "LastBrumo";
  static constexpr const char* LevelIdxKey = "LevelIdx";

  bool timeFromModel = false;

  static void Reflect(Vorn::Core::Base::NodeBuilder<FillAnalyticsData>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
