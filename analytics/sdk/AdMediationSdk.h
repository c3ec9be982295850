#pragma once
// The ad mediation SDK as the game sees it: initialisation with a key, the user's consent,
// full-screen formats loaded, checked and shown by ad unit id, banner and MREC views at a
// screen anchor, and per-format callbacks. Every callback is delivered on the main thread
// from Update, which the frame loop calls once a frame (SdkPump), never from inside the
// call that caused it. SimulatedAdNetwork is the default; an adapter to a real SDK sits
// behind the same calls, handing its callbacks over to Update.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Callback.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {
class Application;
}

namespace Vorn::KelvoAnalytics::Sdk {

enum class AdFormat : std::int32_t { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2, Banner = 3, MRec = 4 };
inline constexpr std::size_t AdFormatCount = 5;
std::string_view ToString(AdFormat format);
// Banners and MRECs are views on the game's screen; the others cover it.
constexpr bool IsAdView(AdFormat format) {
  return format == AdFormat::Banner || format == AdFormat::MRec;
}
constexpr bool IsRewarding(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// The SDK's screen anchors of banners and MRECs, numbered as scenes store them.
enum class AdViewPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
constexpr bool IsAdViewPosition(std::int64_t number) {
  return number >= 0 && number <= 8;
}

// What a callback says of the advert it is about. Revenue is in US dollars per impression;
// -1 when the network does not say.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  double revenue = 0;
  AdFormat format = AdFormat::Interstitial;
};

struct AdError {
  std::int32_t code = 0;
  std::string message;
  // "code 204: No fill"
  std::string ToString() const;
};

struct AdReward {
  std::string label;
  std::int32_t amount = 0;
};

struct SdkConfiguration {
  std::string countryCode;
};

// One callback: the unit it is about and what the SDK said (error and reward only where
// the kind of callback carries them).
struct AdEvent {
  std::string adUnitId;
  AdInfo info;
  AdError error;
  AdReward reward;
};
using AdEventList = Engine::DelegateList<const AdEvent&>;

// The callbacks of one format, each delivered to its listeners in subscription order.
struct AdFormatCallbacks {
  AdEventList Loaded;
  AdEventList LoadFailed;
  AdEventList Displayed;
  AdEventList DisplayFailed;
  AdEventList Clicked;
  AdEventList Hidden;
  AdEventList RevenuePaid;
  AdEventList ReceivedReward;
};

class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  // True once initialisation has completed in this run.
  virtual bool IsInitialized() const = 0;
  // Handed over before Initialize. Secret: no implementation logs or reports it.
  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts initialisation; Initialized is delivered later (or never, when it cannot complete).
  virtual void Initialize() = 0;
  virtual void ShowMediationDebugger() = 0;
  virtual SdkConfiguration Configuration() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;

  // Full-screen formats (interstitial, rewarded, rewarded interstitial).
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

  // Views (banner, MREC): created once, then loading and refreshing themselves.
  virtual void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, const Engine::Color& color) = 0;
  virtual void ShowAdView(AdFormat format, const std::string& adUnitId) = 0;
  virtual void HideAdView(AdFormat format, const std::string& adUnitId) = 0;

  // The frame loop's turn on the main thread: time moves on by `unscaledDelta` seconds and
  // the callbacks that are due are delivered. `app` is the application whose screen the
  // SDK draws on.
  virtual void Update(Engine::Application& app, double unscaledDelta) = 0;
  // `app` is going away: nothing of it may be used again.
  virtual void Detach(Engine::Application& app) = 0;

  Engine::DelegateList<const SdkConfiguration&> Initialized;
  AdFormatCallbacks& Callbacks(AdFormat format) { return _callbacks[static_cast<std::size_t>(format)]; }
  // Expires with the SDK: a listener that outlives the SDK it listened to (replaced in a
  // test) knows not to take itself off.
  std::weak_ptr<const void> Alive() const { return _alive; }

 private:
  std::array<AdFormatCallbacks, AdFormatCount> _callbacks;
  std::shared_ptr<const void> _alive = std::make_shared<int>(0);
};

}  // namespace Vorn::KelvoAnalytics::Sdk
