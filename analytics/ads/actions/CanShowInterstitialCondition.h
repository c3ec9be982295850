#pragma once
// Paces interstitials: one may show every `showEveryLevels` level starts, or once
// `showEverySeconds` of game time have passed, counted from the last permitted show (or the
// start of a rewarded video). Fires exactly one of its ports and goes on. The offsets are
// shared by every node of the run.

#include <cstdint>

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

class CanShowInterstitialCondition final : public Core::Base::CoreAction {
 private:
  Core::Base::Injected<Core::Base::CoreEntity> _core;

 public:
  std::int32_t showEveryLevels = 3;
  float showEverySeconds = 180;
  Core::Base::OutputCorePort OnInterstitialCanShown;
  Core::Base::OutputCorePort OnInterstitialCantShown;

  // The game clock at the last permitted show and the level counter then.
  static float timeOffset;
  static std::int32_t levelOffset;
  // Restarts both offsets: `gameClock` and the level counter now.
  static void Reset(double gameClock);
  static void ResetProcessState();

  // The decision for the level counter `levels` and the game clock `gameClock`, without
  // its effects.
  bool Permits(std::int32_t levels, double gameClock) const;

  static void Reflect(Core::Base::NodeBuilder<CanShowInterstitialCondition>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
