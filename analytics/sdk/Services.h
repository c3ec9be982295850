#pragma once
// The outside SDKs of this process: the ad mediation SDK, the mobile analytics SDK and the
// revenue analytics SDK, reached through Services::Current() by everything that runs (one
// set per process, as the SDKs are). By default a simulated network and analytics kept in
// memory; a run of the game installs its configured set (InstallForRun), tests a fresh one
// (ScopedServices). SdkPump is the frame loop's side: it hands the ad SDK its turn once a
// frame and sends what the analytics SDKs hold when the game is paused and when it quits.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/sdk/AdMediationSdk.h"
#include "analytics/sdk/AnalyticsSdk.h"
#include "engine/runtime/Application.h"

namespace Vorn::KelvoAnalytics::Sdk {

class Services {
 public:
  // The simulated network with its default settings and analytics kept in memory.
  Services();
  Services(std::unique_ptr<AdMediationSdk> ads, std::unique_ptr<AnalyticsSdk> analytics,
           std::unique_ptr<RevenueSdk> revenue);
  // Sends what the analytics SDKs still hold.
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  AdMediationSdk& Ads() const { return *_ads; }
  AnalyticsSdk& Analytics() const { return *_analytics; }
  RevenueSdk& Revenue() const { return *_revenue; }
  // The concrete SDK when it is of type T (tests and tools), else null.
  template <class T>
  T* AdsAs() const {
    return dynamic_cast<T*>(_ads.get());
  }
  template <class T>
  T* AnalyticsAs() const {
    return dynamic_cast<T*>(_analytics.get());
  }
  template <class T>
  T* RevenueAs() const {
    return dynamic_cast<T*>(_revenue.get());
  }

  void SendAll();

  // The set of this process: the installed one, else the process's own.
  static Services& Current();
  // Makes `services` current (null: back to the process's own); returns the previous.
  static Services* Install(Services* services);
  // Replaces the process's own set with a fresh default one.
  static void ResetOwn();

 private:
  std::unique_ptr<AdMediationSdk> _ads;
  std::unique_ptr<AnalyticsSdk> _analytics;
  std::unique_ptr<RevenueSdk> _revenue;
};

// Installs a set for its lifetime and restores the previous one after.
class ScopedServices {
 public:
  ScopedServices();
  ScopedServices(std::unique_ptr<AdMediationSdk> ads, std::unique_ptr<AnalyticsSdk> analytics,
                 std::unique_ptr<RevenueSdk> revenue);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;
  Services& operator*() { return _services; }
  Services* operator->() { return &_services; }

 private:
  Services _services;
  Services* _previous;
};

class SdkPump final : public Engine::System {
 public:
  explicit SdkPump(Engine::Application& app);
  ~SdkPump() override;

  // The application's pump, added (and the ad SDK shown the application) when missing.
  static SdkPump& Of(Engine::Application& app);

  void Update(const Engine::Time& time) override;
  void ApplicationPaused(bool paused) override;
  void Quitting() override;

 private:
  Engine::Application& _app;
};

// Where a run keeps its analytics: <data directory>/analytics/events.jsonl and revenue.jsonl.
inline constexpr const char* AnalyticsFolder = "analytics";
inline constexpr const char* EventsFile = "events.jsonl";
inline constexpr const char* RevenueFile = "revenue.jsonl";

struct RunOptions {
  // Empty: analytics stay in memory, as the rest of a run that keeps nothing.
  std::filesystem::path dataDir;
  // The ad network's settings file, and "key=value" overrides after it.
  std::filesystem::path adNetworkFile;
  std::vector<std::string> adNetworkOverrides;
  std::uint64_t seed = 0;
  // A window: the player closes adverts.
  bool interactive = false;
};

// The SDKs of one run of the game, installed until the result goes. Problems with the ad
// network's settings are logged as warnings (each value keeps its default); null, with an
// error logged, when the settings file cannot be used at all.
std::unique_ptr<ScopedServices> InstallForRun(const RunOptions& options);

}  // namespace Vorn::KelvoAnalytics::Sdk
