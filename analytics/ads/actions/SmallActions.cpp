// The readiness test, the forced banner and the button switch.
#include "analytics/ads/actions/CanShowRewardedVideo.h"
#include "analytics/ads/actions/ChangeButtonInteractive.h"
#include "analytics/ads/actions/ForceInitializeBannerAds.h"
#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/sdk/Services.h"
#include "engine/device/Device.h"

namespace Vorn::KelvoAnalytics::Actions {

namespace MaxSdkActions {

using Components::MaxSdkComponent;

bool CanShowRewardedVideo::Action() {
  const MaxSdkComponent* component = MaxSdkComponent::instance.Get();
  // The order matters: the null test guards the read of the unit id, and the network is asked only
  // once a video is ready.
  const bool ready = component &&
                     Sdk::Services::Current().Ads().IsAdReady(Sdk::AdFormat::Rewarded, component->rewardedAdUnitId) &&
                     Engine::Device::Current().IsNetworkReachable();
  if (ready) {
    CanShown.Invoke();
  } else {
    CantShown.Invoke();
  }
  return true;
}

void CanShowRewardedVideo::Reflect(Core::Base::NodeBuilder<CanShowRewardedVideo>& t) {
  t.Base<Core::Base::CoreAction>().Group("Kelvo Analytics/MaxSDK");
  t.Output<&CanShowRewardedVideo::CanShown>("CanShown");
  t.Output<&CanShowRewardedVideo::CantShown>("CantShown");
}

bool ForceInitializeBannerAds::Action() {
  MaxSdkComponent* component = MaxSdkComponent::instance.Get();
  // Before the SDK is initialised, or with no component, the request is dropped and not
  // remembered, so the graph has to run the action again later. The component's return value is
  // ignored, as the chain goes on either way.
  if (Sdk::Services::Current().Ads().IsInitialized() && component) component->ForceInitializeBannerAds();
  return true;
}

void ForceInitializeBannerAds::Reflect(Core::Base::NodeBuilder<ForceInitializeBannerAds>& t) {
  // It has no ports of its own; its only outcome in the graph is that the chain continues.
  t.Base<Core::Base::CoreAction>().Group("Kelvo Analytics/MaxSDK");
}

}  // namespace MaxSdkActions

void ChangeButtonInteractive::OnEnableButton() {
  // Changes only the flag on the injected button, so the last of Enable and Disable to arrive
  // wins; calls are not counted.
  _button->interactable = true;
}

void ChangeButtonInteractive::OnDisableButton() {
  _button->interactable = false;
}

void ChangeButtonInteractive::Reflect(Core::Base::NodeBuilder<ChangeButtonInteractive>& t) {
  t.Base<Core::Base::CoreAction>().Group("Kelvo Analytics");
  t.Field("_button", &ChangeButtonInteractive::_button).Private();
  // This pairing is what leads the port to its handler, since Action itself does nothing.
  t.Input<&ChangeButtonInteractive::Enable, &ChangeButtonInteractive::OnEnableButton>("Enable");
  t.Input<&ChangeButtonInteractive::Disable, &ChangeButtonInteractive::OnDisableButton>("Disable");
}

}  // namespace Vorn::KelvoAnalytics::Actions
