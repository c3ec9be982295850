/*
 * Decides whether an interstitial may show now, from two static offsets that every node shares.
 * Action asks Permits with the current level counter and game clock; a yes moves both offsets to
 * now before the port fires, while a no leaves them, so time and levels keep adding up.
 * ShowRewarded calls Reset too.
 */
#include "analytics/ads/actions/CanShowInterstitialCondition.h"

#include "analytics/services/LevelCounterService.h"
#include "engine/runtime/Application.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

float CanShowInterstitialCondition::timeOffset = 0;
std::int32_t CanShowInterstitialCondition::levelOffset = 0;

void CanShowInterstitialCondition::Reset(double gameClock) {
  timeOffset = static_cast<float>(gameClock);
  levelOffset = Services::LevelCounterService::GetLevelIndex();
}

void CanShowInterstitialCondition::ResetProcessState() {
  timeOffset = 0;
  levelOffset = 0;
}

// With showEveryLevels 3 and levelOffset 4, level 4 is refused even if the time is up, level 6
// passes only on time, and level 7 passes because 3 % 3 is 0. A showEveryLevels of zero or less
// leaves time alone to decide and keeps the modulo from dividing by zero.
bool CanShowInterstitialCondition::Permits(std::int32_t levels, double gameClock) const {
  const float elapsed = static_cast<float>(gameClock) - timeOffset;
  const bool timeUp = elapsed >= showEverySeconds;
  if (showEveryLevels <= 0) return timeUp;
  // In 64 bits: a counter and an offset at opposite ends of the range must not wrap.
  const std::int64_t levelsSince = static_cast<std::int64_t>(levels) - levelOffset;
  if (levelsSince < 1) return false;
  if (levelsSince % showEveryLevels == 0) return true;
  return timeUp;
}

bool CanShowInterstitialCondition::Action() {
  const Engine::Application* app = _core->App();
  const double now = app ? app->GetTime().GameTime() : 0.0;
  if (Permits(Services::LevelCounterService::GetLevelIndex(), now)) {
    Reset(now);
    OnInterstitialCanShown.Invoke();
  } else {
    OnInterstitialCantShown.Invoke();
  }
  return true;
}

void CanShowInterstitialCondition::Reflect(Core::Base::NodeBuilder<CanShowInterstitialCondition>& t) {
  t.Base<Core::Base::CoreAction>().Group("Kelvo Analytics/MaxSDK");
  t.Field("_core", &CanShowInterstitialCondition::_core).Private();
  t.Parameter("showEveryLevels", &CanShowInterstitialCondition::showEveryLevels);
  t.Parameter("showEverySeconds", &CanShowInterstitialCondition::showEverySeconds).AtLeast(0);
  t.Output<&CanShowInterstitialCondition::OnInterstitialCanShown>("OnInterstitialCanShown");
  t.Output<&CanShowInterstitialCondition::OnInterstitialCantShown>("OnInterstitialCantShown");
}

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
