#pragma once
// The banner's placement in a graph: its type and placement for the reports, and a relay
// of banner clicks (bannerClicked, then OnBannerClicked) that listens to the ad SDK from
// its creation to its destruction, apart from MaxSdkComponent's own relay.

#include <memory>

#include "analytics/sdk/AdMediationSdk.h"
#include "analytics/types/Vocabulary.h"
#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"

namespace Vorn::KelvoAnalytics::Components {

class BannerAdsData final : public Core::Base::CoreComponent {
 public:
  Types::AdType adType = Types::AdType::interstitial;
  Types::AdPlacement adPlacement = Types::AdPlacement::ad_on_replay;
  bool reportInDebugLog = true;
  Engine::EventList<> bannerClicked;
  Core::Base::OutputCorePort OnBannerClicked;

  static void Reflect(Core::Base::NodeBuilder<BannerAdsData>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  void OnBannerAdClicked(const Sdk::AdEvent& event);

  // The SDK listened to, and whether it still exists (services are replaced in tests).
  Sdk::AdMediationSdk* _listened = nullptr;
  std::weak_ptr<const void> _listenedAlive;
};

}  // namespace Vorn::KelvoAnalytics::Components
