/*
 * Adds the ad component, the placement components, the button and the advert actions to the
 * reflection registry, and returns the layer's shared ad state to its starting values. RegisterAll
 * adds nothing when BeginModule refuses the module name, so the types go in as one group or not at
 * all. ResetProcessState delegates to the two classes here that keep static state.
 */
#include "analytics/ads/Register.h"

#include "analytics/ads/actions/CanShowInterstitialCondition.h"
#include "analytics/ads/actions/CanShowRewardedVideo.h"
#include "analytics/ads/actions/ChangeButtonInteractive.h"
#include "analytics/ads/actions/ForceInitializeBannerAds.h"
#include "analytics/ads/actions/ShowInterstitial.h"
#include "analytics/ads/actions/ShowRewarded.h"
#include "analytics/ads/components/BannerAdsData.h"
#include "analytics/ads/components/Button.h"
#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/ads/components/VideoAdsData.h"
#include "engine/reflection/Registry.h"

namespace Vorn::KelvoAnalytics::Ads {

void RegisterAll(Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Vorn.KelvoAnalytics.Ads")) return;
  registry.Add<Components::MaxSdkComponent>();
  registry.Add<Components::VideoAdsData>();
  registry.Add<Components::BannerAdsData>();
  registry.Add<Components::Button>();
  registry.Add<Actions::MaxSdkActions::CanShowInterstitialCondition>();
  registry.Add<Actions::MaxSdkActions::CanShowRewardedVideo>();
  registry.Add<Actions::MaxSdkActions::ForceInitializeBannerAds>();
  registry.Add<Actions::MaxSdkActions::ShowInterstitial>();
  registry.Add<Actions::MaxSdkActions::ShowRewarded>();
  registry.Add<Actions::ChangeButtonInteractive>();
}

// A type in this folder that gains static state needs its own reset call here, or values from one
// game would carry into the next within the same process.
void ResetProcessState() {
  Components::MaxSdkComponent::ResetProcessState();
  Actions::MaxSdkActions::CanShowInterstitialCondition::ResetProcessState();
}

}  // namespace Vorn::KelvoAnalytics::Ads
