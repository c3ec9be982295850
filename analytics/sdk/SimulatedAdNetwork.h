#pragma once
// The default ad mediation SDK: a local network that behaves like the real thing and is
// deterministic from its seed. Initialisation completes after a latency (or never, when
// the settings say so or no key was given); loads fill or fail with one of the format's
// error codes after a drawn latency; a shown advert fails to display, or runs its length
// (a rewarding one pays its reward at the end), is closed early, and may be clicked; views
// load, refresh and earn per impression while shown. Every callback is queued and
// delivered by Update on the main thread, never inside the call that caused it.
//
// Headless (the default) an advert runs its simulated course. Interactive (a window) the
// player decides: a rewarding advert pays once its countdown has run out, and the advert
// stays until its close button is pressed. Either way the advert is a full-screen overlay
// (AdScreen) that pauses nothing of the game.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/sdk/AdMediationSdk.h"
#include "analytics/sdk/AdNetworkSettings.h"
#include "analytics/sdk/AdScreen.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Random.h"

namespace Vorn::KelvoAnalytics::Sdk {

class SimulatedAdNetwork final : public AdMediationSdk {
 public:
  static constexpr std::uint64_t DefaultSeed = 0x5eed;
  // How many calls the record keeps (the most recent).
  static constexpr std::size_t CallRecordLimit = 1024;

  // Error codes of the callbacks that carry an error.
  static constexpr std::int32_t NotInitializedCode = -5;
  static constexpr std::int32_t NoAdUnitIdCode = -10;
  static constexpr std::int32_t AnotherAdShowingCode = -23;
  static constexpr std::int32_t NotReadyCode = -24;
  static constexpr std::int32_t DisplayFailedCode = -40;

  // `runSeed` is used when the settings name no seed of their own.
  explicit SimulatedAdNetwork(AdNetworkSettings settings = {}, std::uint64_t runSeed = DefaultSeed);
  ~SimulatedAdNetwork() override;

  const AdNetworkSettings& Settings() const { return _settings; }
  void SetInteractive(bool interactive) { _interactive = interactive; }
  bool Interactive() const { return _interactive; }

  bool IsInitialized() const override { return _initialized; }
  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  void ShowMediationDebugger() override;
  SdkConfiguration Configuration() const override;
  void SetHasUserConsent(bool consent) override;

  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId) override;

  void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
  void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, const Engine::Color& color) override;
  void ShowAdView(AdFormat format, const std::string& adUnitId) override;
  void HideAdView(AdFormat format, const std::string& adUnitId) override;

  void Update(Engine::Application& app, double unscaledDelta) override;
  void Detach(Engine::Application& app) override;

  // --- what tests and tools look at
  // The calls the game made, oldest first: "SetSdkKey" (never the key), "Initialize",
  // "LoadAd rewarded 'unit'", "SetHasUserConsent true", ...
  const std::deque<std::string>& Calls() const { return _calls; }
  std::optional<bool> UserConsent() const { return _consent; }
  // Seconds of the network's clock (unscaled time since it was made).
  double Now() const { return _now; }
  // A full-screen advert is on screen.
  bool IsShowing() const { return _showing.has_value(); }
  const FullScreenAdView* Screen() const { return _showing ? &_showing->view : nullptr; }
  // What the player's buttons on a full-screen advert do: close it, or click the advert.
  void CloseAd();
  void ClickAd();
  // Whether the view is created, loaded and shown.
  bool IsAdViewVisible(AdFormat format, const std::string& adUnitId) const;
  // Callbacks queued and not yet delivered.
  std::size_t PendingCallbacks() const { return _pending.size(); }

 private:
  struct FullScreenUnit {
    bool loading = false;
    bool ready = false;
  };
  struct ViewUnit {
    AdFormat format = AdFormat::Banner;
    std::string id;
    AdViewPosition position = AdViewPosition::BottomCenter;
    Engine::Color background{0, 0, 0, 1};
    bool shown = false;
    bool loaded = false;
    bool loading = false;
    Engine::Ref<Engine::SceneObject> view;
  };
  struct Showing {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdInfo info;
    double start = 0;
    double length = 0;
    bool displayed = false;
    bool rewarded = false;
    bool closing = false;
    FullScreenAdView view;
  };
  struct Pending {
    double due;
    std::uint64_t sequence;
    std::function<void()> fire;
  };

  void Record(std::string call);
  void Post(double delay, std::function<void()> fire);
  void Deliver(AdFormat format, AdEventList AdFormatCallbacks::*list, AdEvent event);
  AdInfo InfoFor(AdFormat format, const std::string& adUnitId) const;
  AdEvent EventFor(AdFormat format, const std::string& adUnitId) const;
  AdEvent FailureFor(AdFormat format, const std::string& adUnitId, std::int32_t code, std::string message) const;
  bool Draw(float share);
  void FinishLoad(AdFormat format, const std::string& adUnitId, bool filled, AdError error);
  void DisplayShow(std::uint64_t id);
  void GrantReward(std::uint64_t id);
  void EndShow(std::uint64_t id);
  void StartViewLoad(std::size_t view);
  void Impression(std::size_t view);
  ViewUnit* FindView(AdFormat format, const std::string& adUnitId);
  const ViewUnit* FindView(AdFormat format, const std::string& adUnitId) const;
  void RefreshScreen();
  bool WarnOnce(const std::string& warning);

  AdNetworkSettings _settings;
  Engine::Random _random;
  std::map<std::pair<AdFormat, std::string>, FullScreenUnit> _units;
  std::vector<ViewUnit> _views;
  std::optional<Showing> _showing;
  std::vector<Pending> _pending;
  std::uint64_t _sequence = 0;
  std::uint64_t _shows = 0;
  double _now = 0;
  Engine::Application* _app = nullptr;
  bool _hasKey = false;
  bool _initializing = false;
  bool _initialized = false;
  bool _interactive = false;
  std::optional<bool> _consent;
  std::deque<std::string> _calls;
  std::vector<std::string> _warned;
};

}  // namespace Vorn::KelvoAnalytics::Sdk
