#pragma once
// Shows the interstitial of MaxSdkComponent::instance when it is ready and follows it to
// its close through the component's relay lists: OnInterstitialAvailable at once, then at
// the close OnInterstitialDisplayed (if it was displayed), OnInterstitialClicked or
// OnInterstitialWatched, and OnInterstitialHidden. A display failure ends the show with
// OnInterstitialFailedToDisplay; no advert ready (or no component to read) fires
// OnInterstitialNotReady. Always goes on at once.

#include "core/base/CoreAction.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions {

class ShowInterstitial final : public Core::Base::CoreAction {
 public:
  Core::Base::OutputCorePort OnInterstitialAvailable;
  Core::Base::OutputCorePort OnInterstitialNotReady;
  Core::Base::OutputCorePort OnInterstitialDisplayed;
  Core::Base::OutputCorePort OnInterstitialFailedToDisplay;
  Core::Base::OutputCorePort OnInterstitialClicked;
  Core::Base::OutputCorePort OnInterstitialHidden;
  Core::Base::OutputCorePort OnInterstitialWatched;

  ~ShowInterstitial() override;
  bool IsShowing() const { return _listening; }

  static void Reflect(Core::Base::NodeBuilder<ShowInterstitial>& t);

 protected:
  bool Action() override;

 private:
  void Listen();
  void StopListening();
  void OnFailed();
  void OnClicked();
  void OnHidden();
  void OnDisplayed();

  bool _clicked = false;
  bool _displayed = false;
  bool _listening = false;
};

}  // namespace Vorn::KelvoAnalytics::Actions::MaxSdkActions
