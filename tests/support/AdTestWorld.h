#pragma once
// A test world with SDKs a test can predict: a simulated network that initialises and
// fills every load at once (or after the latency given), whose adverts run one second,
// never fail or get clicked unless the test's settings say so, and analytics kept in
// memory. Helpers make a MaxSdkComponent with unit ids and read the analytics lines back.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/ads/components/MaxSdkComponent.h"
#include "analytics/sdk/JsonLinesAnalytics.h"
#include "analytics/sdk/Services.h"
#include "analytics/sdk/SimulatedAdNetwork.h"
#include "engine/device/Device.h"
#include "support/Graph.h"
#include "support/World.h"

namespace Vorn::Testing {

inline KelvoAnalytics::Sdk::AdNetworkSettings PredictableNetwork(float latency = 0) {
  using namespace KelvoAnalytics::Sdk;
  AdNetworkSettings settings;
  settings.initLatency = 0;
  for (std::size_t i = 0; i < AdFormatCount; ++i) {
    auto& format = settings.Of(static_cast<AdFormat>(i));
    format.fillRate = 1;
    format.minLoadLatency = format.maxLoadLatency = latency;
    format.displayFailureRate = 0;
    format.closeEarlyRate = 0;
    format.clickRate = 0;
    format.length = 1;
  }
  return settings;
}

class AdTestWorld {
 public:
  // `events`: where the analytics SDK writes (in memory when it names no file).
  explicit AdTestWorld(KelvoAnalytics::Sdk::AdNetworkSettings settings = PredictableNetwork(),
                       KelvoAnalytics::Sdk::JsonLinesOptions events = {})
      : services(std::make_unique<KelvoAnalytics::Sdk::SimulatedAdNetwork>(std::move(settings), World::Seed),
                 std::make_unique<KelvoAnalytics::Sdk::JsonLinesAnalytics>(std::move(events)),
                 std::make_unique<KelvoAnalytics::Sdk::JsonLinesRevenue>()) {}

  KelvoAnalytics::Sdk::SimulatedAdNetwork& Network() {
    return *services->AdsAs<KelvoAnalytics::Sdk::SimulatedAdNetwork>();
  }
  const KelvoAnalytics::Sdk::JsonLinesSink& Events() {
    return services->AnalyticsAs<KelvoAnalytics::Sdk::JsonLinesAnalytics>()->Sink();
  }
  const KelvoAnalytics::Sdk::JsonLinesSink& Revenue() {
    return services->RevenueAs<KelvoAnalytics::Sdk::JsonLinesRevenue>()->Sink();
  }
  // The events sent so far, parsed: the lines of the analytics file, or those kept in memory.
  std::vector<nlohmann::ordered_json> SentEvents() {
    std::vector<nlohmann::ordered_json> out;
    if (!Events().Path().empty()) {
      std::ifstream in(Events().Path());
      for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
      return out;
    }
    for (const auto& line : Events().SentLines()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }

  // A live object with a MaxSdkComponent whose units are named after their formats.
  KelvoAnalytics::Components::MaxSdkComponent& AdComponent(const std::string& name = "Ads") {
    GraphBuilder graph(name);
    auto& ads = graph.Component<KelvoAnalytics::Components::MaxSdkComponent>();
    ads.maxSdkKey = "test-sdk-key";
    ads.interstitialAdUnitId = "interstitial-unit";
    ads.rewardedAdUnitId = "rewarded-unit";
    ads.rewardedInterstitialAdUnitId = "rewarded-interstitial-unit";
    ads.bannerAdUnitId = "banner-unit";
    ads.mRecAdUnitId = "mrec-unit";
    world.Spawn(graph.Release());
    return ads;
  }
  // Init, then the frames the SDK needs to say it is ready and the first loads to land.
  KelvoAnalytics::Components::MaxSdkComponent& InitializedAdComponent(const std::string& name = "Ads") {
    auto& ads = AdComponent(name);
    ads.Init();
    world.Step(3);
    return ads;
  }
  // Steps until `seconds` of game time have passed (frames of World::FrameTime).
  void StepSeconds(double seconds) { world.Step(static_cast<int>(seconds / World::FrameTime + 0.5)); }

  World world;
  Engine::ScopedDevice device;
  KelvoAnalytics::Sdk::ScopedServices services;
};

}  // namespace Vorn::Testing
