#pragma once
// One video advert placement of a graph: the advert's type and placement for the reports,
// and the gate a show request goes through. ShowRequest lets the request on when a
// MaxSdkComponent has run Init and the SDK is initialised, and refuses it otherwise with a
// warning, so a graph never reaches a show action without a component to read.

#include "analytics/types/Vocabulary.h"
#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/reflection/SettingsCheck.h"

namespace Vorn::KelvoAnalytics::Components {

class VideoAdsData final : public Core::Base::CoreComponent {
 public:
  Types::AdType adType = Types::AdType::interstitial;
  Types::AdPlacement adPlacement = Types::AdPlacement::ad_on_replay;
  Core::Base::InputCorePort CallShowRequest;
  Core::Base::OutputCorePort OnShowRequest;
  Core::Base::OutputCorePort OnMaxSdkNotInitialized;

  void ShowRequest();

  static void Reflect(Core::Base::NodeBuilder<VideoAdsData>& t);

 private:
  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
};

}  // namespace Vorn::KelvoAnalytics::Components
