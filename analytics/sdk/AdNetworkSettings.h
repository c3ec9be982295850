#pragma once
// How the simulated ad network behaves, per format: how often a load fills and how long it
// takes, which errors an unfilled load reports, how a shown advert ends (fails to display,
// is closed early, runs its length and, for rewarding formats, pays the reward), how often
// it is clicked and what an impression earns. Read from a JSON file and from KEY=VALUE
// overrides on the command line, both through the registry's one reader of fields, so a
// bad value is reported with its place and range and keeps its default.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/sdk/AdMediationSdk.h"
#include "engine/reflection/Registry.h"

namespace Vorn::KelvoAnalytics::Sdk {

struct AdLoadFailure {
  std::int32_t code = 204;
  std::string message = "No fill";

  static void Reflect(Engine::Reflection::TypeBuilder<AdLoadFailure>& t);
};

struct AdFormatSettings {
  // Share of loads that fill.
  float fillRate = 0.9f;
  // Seconds a load takes, drawn evenly between the two.
  float minLoadLatency = 0.3f;
  float maxLoadLatency = 1.5f;
  // What an unfilled load reports, one drawn evenly.
  std::vector<AdLoadFailure> loadFailures{{204, "No fill"}, {-1001, "Network timeout"}};
  // Of the adverts shown: the share that fail to display, then of the rest the share the
  // viewer closes early (before a rewarding format pays) and the share clicked.
  float displayFailureRate = 0.02f;
  float closeEarlyRate = 0.1f;
  float clickRate = 0.05f;
  // Seconds an advert runs (a rewarding one pays at the end); views: seconds between loads.
  float length = 5;
  float refresh = 30;
  // US dollars per impression; -1: the network does not say.
  double revenue = 0.01;

  static void Reflect(Engine::Reflection::TypeBuilder<AdFormatSettings>& t);
};

struct AdNetworkSettings {
  // -1: the run's seed.
  std::int64_t seed = -1;
  // False: initialisation never completes, as with a blocked or misconfigured SDK.
  bool initializes = true;
  float initLatency = 0.5f;
  std::string countryCode = "US";
  std::string networkName = "Simulated";
  // True: a rewarding format delivers its reward after its close rather than before.
  bool rewardAfterHidden = false;
  AdFormatSettings interstitial = Interstitial();
  AdFormatSettings rewarded = Rewarded();
  AdFormatSettings rewardedInterstitial = Rewarded();
  AdFormatSettings banner = View(0.0008);
  AdFormatSettings mRec = View(0.002);

  const AdFormatSettings& Of(AdFormat format) const;
  AdFormatSettings& Of(AdFormat format);

  static AdFormatSettings Interstitial();
  static AdFormatSettings Rewarded();
  static AdFormatSettings View(double revenue);

  static void Reflect(Engine::Reflection::TypeBuilder<AdNetworkSettings>& t);
};

// Reads the settings the way the run harness gives them: the defaults, then the JSON file
// (when given), then each "path=value" override in order ("rewarded.fillRate=0",
// "initializes=false"; a value that is not JSON is taken as text). Problems with single
// values go to `problems` as "where: what" lines and the value keeps what it had; false
// when the file cannot be read or is not a JSON object, with the reason in `problems`.
bool ReadAdNetworkSettings(AdNetworkSettings& settings, const std::filesystem::path& file,
                           const std::vector<std::string>& overrides, std::vector<std::string>& problems);

}  // namespace Vorn::KelvoAnalytics::Sdk
