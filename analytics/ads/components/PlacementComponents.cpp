// The two placement components and the graph's button.
#include "analytics/ads/components/BannerAdsData.h"
#include "analytics/ads/components/Button.h"
#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/ads/components/VideoAdsData.h"
#include "analytics/sdk/Services.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Components {

namespace {

constexpr const char* Group = "Kelvo Analytics";

// A type or placement that is no value of its enumeration would be sent as nothing.
template <class E>
void CheckVocabulary(E& value, E fallback, const char* field, const char* what,
                     std::vector<Engine::Reflection::SettingProblem>& problems) {
  // A declared value returns here unchanged and adds no problem. For an undeclared 99 in adType,
  // the text reads "99 is not an advert type; reset to", then the fallback's number and name. The
  // problem is built before the assignment below because it quotes the old number. The fallback
  // must itself be declared, since its NameOf result is dereferenced without a test.
  if (Types::IsDeclared(value)) return;
  problems.push_back({field, std::to_string(static_cast<std::int32_t>(value)) + " is not " + what + "; reset to " +
                                 std::to_string(static_cast<std::int32_t>(fallback)) + " (" +
                                 std::string(*Types::NameOf(fallback)) + ")"});
  value = fallback;
}

}  // namespace

// --- VideoAdsData

void VideoAdsData::ShowRequest() {
  // Both tests are needed: the instance is set when Init runs, but the SDK reports itself
  // initialised only later, so a request in between is still refused. The return inside keeps the
  // outputs exclusive, so one request fires either OnShowRequest or OnMaxSdkNotInitialized.
  if (MaxSdkComponent::instance && Sdk::Services::Current().Ads().IsInitialized()) {
    OnShowRequest.Invoke();
    return;
  }
  Engine::Log::Warning("On Ads Show Request MaxSdkNotInitialized");
  OnMaxSdkNotInitialized.Invoke();
}

void VideoAdsData::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  // The two fields are checked independently, so one pass can report and reset both.
  CheckVocabulary(adType, Types::AdType::interstitial, "adType", "an advert type", problems);
  CheckVocabulary(adPlacement, Types::AdPlacement::ad_on_replay, "adPlacement", "an advert placement", problems);
}

void VideoAdsData::Reflect(Core::Base::NodeBuilder<VideoAdsData>& t) {
  t.Base<Core::Base::CoreComponent>().Group(Group).With(
      Engine::Reflection::SettingsCheck::Of<&VideoAdsData::CheckSettings>());
  t.Field("adType", &VideoAdsData::adType);
  t.Field("adPlacement", &VideoAdsData::adPlacement);
  t.Input<&VideoAdsData::CallShowRequest, &VideoAdsData::ShowRequest>("CallShowRequest");
  t.Output<&VideoAdsData::OnShowRequest>("OnShowRequest");
  t.Output<&VideoAdsData::OnMaxSdkNotInitialized>("OnMaxSdkNotInitialized");
  t.Method<&VideoAdsData::ShowRequest>("ShowRequest");
}

// --- BannerAdsData

void BannerAdsData::Configure() {
  auto& sdk = Sdk::Services::Current().Ads();
  sdk.Callbacks(Sdk::AdFormat::Banner)
      .Clicked.Add(Sdk::AdEventList::Listener::Bind<&BannerAdsData::OnBannerAdClicked>(this));
  // The SDK object is remembered so that Destroying removes the listener from the same object it
  // was added to, even if Services::Current() has changed by then. The listener is bound to this
  // component and must not outlive it.
  _listened = &sdk;
  _listenedAlive = sdk.Alive();
}

void BannerAdsData::Destroying() {
  // The pointer is null if Configure never ran, and the expired token means the SDK object went
  // first, so neither case may reach the dereference below.
  if (_listened && !_listenedAlive.expired()) {
    // The binding is built anew from the same method and object as in Configure; change the two
    // together, or the removal no longer matches.
    _listened->Callbacks(Sdk::AdFormat::Banner)
        .Clicked.Remove(Sdk::AdEventList::Listener::Bind<&BannerAdsData::OnBannerAdClicked>(this));
  }
  _listened = nullptr;
}

void BannerAdsData::OnBannerAdClicked(const Sdk::AdEvent&) {
  // The settings event runs before the graph's port, and the log line comes after both.
  bannerClicked.Invoke();
  OnBannerClicked.Invoke();
  if (reportInDebugLog) Engine::Log::Info("Banner Clicked");
}

void BannerAdsData::CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems) {
  CheckVocabulary(adType, Types::AdType::interstitial, "adType", "an advert type", problems);
  CheckVocabulary(adPlacement, Types::AdPlacement::ad_on_replay, "adPlacement", "an advert placement", problems);
}

void BannerAdsData::Reflect(Core::Base::NodeBuilder<BannerAdsData>& t) {
  t.Base<Core::Base::CoreComponent>().Group(Group).With(
      Engine::Reflection::SettingsCheck::Of<&BannerAdsData::CheckSettings>());
  t.Field("adType", &BannerAdsData::adType);
  t.Field("adPlacement", &BannerAdsData::adPlacement);
  t.Field("reportInDebugLog", &BannerAdsData::reportInDebugLog);
  t.Field("bannerClicked", &BannerAdsData::bannerClicked);
  t.Output<&BannerAdsData::OnBannerClicked>("OnBannerClicked");
  t.InternalFrom(&BannerAdsData::_listened);
}

// --- Button

void Button::Reflect(Core::Base::NodeBuilder<Button>& t) {
  t.Base<Core::Base::CoreComponent>().Group(Group);
  t.Input<&Button::CallClick, &Button::Click>("CallClick");
  t.Output<&Button::OnClick>("OnClick");
  t.Method<&Button::Click>("Click");
}

}  // namespace Vorn::KelvoAnalytics::Components
