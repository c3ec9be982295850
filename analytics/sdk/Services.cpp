/*
 * Keeps one current set of ad, analytics and revenue services and drives it from the frame loop.
 * Current prefers the installed set and otherwise makes its own on first use. Install swaps a
 * plain pointer and owns nothing, so the installer must keep its set alive and put the previous
 * one back. The pump asks for Current on each call, so a swap takes effect at once.
 */
#include "analytics/sdk/Services.h"

#include "analytics/sdk/JsonLinesAnalytics.h"
#include "analytics/sdk/SimulatedAdNetwork.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Sdk {

namespace {

// A function's static is made on its first call, so the order in which source files are
// initialised does not matter.
Services*& Installed() {
  static Services* installed = nullptr;
  return installed;
}

std::unique_ptr<Services>& Own() {
  static std::unique_ptr<Services> own;
  return own;
}

}  // namespace

Services::Services()
    : Services(std::make_unique<SimulatedAdNetwork>(), std::make_unique<JsonLinesAnalytics>(),
               std::make_unique<JsonLinesRevenue>()) {}

// A null argument gets the default, so a caller can replace just one service.
Services::Services(std::unique_ptr<AdMediationSdk> ads, std::unique_ptr<AnalyticsSdk> analytics,
                   std::unique_ptr<RevenueSdk> revenue)
    : _ads(ads ? std::move(ads) : std::make_unique<SimulatedAdNetwork>()),
      _analytics(analytics ? std::move(analytics) : std::make_unique<JsonLinesAnalytics>()),
      _revenue(revenue ? std::move(revenue) : std::make_unique<JsonLinesRevenue>()) {}

// Runs while the members still exist, so buffered events get a last send.
Services::~Services() {
  SendAll();
}

void Services::SendAll() {
  _analytics->SendEventsBuffer();
  _revenue->Flush();
}

Services& Services::Current() {
  if (Services* installed = Installed()) return *installed;
  auto& own = Own();
  if (!own) own = std::make_unique<Services>();
  return *own;
}

Services* Services::Install(Services* services) {
  Services* previous = Installed();
  Installed() = services;
  return previous;
}

// Destroying the set sends its buffers and ends every reference Current gave to it; the next
// Current without an installed set makes a new one.
void Services::ResetOwn() {
  Own().reset();
}

ScopedServices::ScopedServices() : _previous(Services::Install(&_services)) {}

ScopedServices::ScopedServices(std::unique_ptr<AdMediationSdk> ads, std::unique_ptr<AnalyticsSdk> analytics,
                               std::unique_ptr<RevenueSdk> revenue)
    : _services(std::move(ads), std::move(analytics), std::move(revenue)), _previous(Services::Install(&_services)) {}

// The previous set returns before _services is destroyed. Nested scopes must end in reverse order,
// or a pointer to a dead set is installed.
ScopedServices::~ScopedServices() {
  Services::Install(_previous);
}

// --- the frame loop's side ---------------------------------------------------------------

SdkPump::SdkPump(Engine::Application& app) : _app(app) {}

// This reaches the set current now, so services installed for a run should outlive the
// application's pump.
SdkPump::~SdkPump() {
  Services::Current().Ads().Detach(_app);
}

SdkPump& SdkPump::Of(Engine::Application& app) {
  if (auto* pump = app.GetSystem<SdkPump>()) return *pump;
  auto& pump = app.AddSystem<SdkPump>(app);
  // The ad SDK learns the screen it draws on now, so an advert shown this very frame has one.
  Services::Current().Ads().Update(app, 0);
  return pump;
}

void SdkPump::Update(const Engine::Time& time) {
  // Unscaled time keeps the ad network running while the game's time scale slows or stops play.
  Services::Current().Ads().Update(_app, time.UnscaledDeltaTime());
}

void SdkPump::ApplicationPaused(bool paused) {
  // Sends on pausing only, since a paused application may be killed without Quitting being called.
  if (paused) Services::Current().SendAll();
}

void SdkPump::Quitting() {
  Services::Current().SendAll();
}

// --- a run of the game -------------------------------------------------------------------

std::unique_ptr<ScopedServices> InstallForRun(const RunOptions& options) {
  // The services stay installed as long as the returned object lives; null means the settings were
  // unreadable and nothing was installed.
  AdNetworkSettings settings;
  std::vector<std::string> problems;
  const bool readable = ReadAdNetworkSettings(settings, options.adNetworkFile, options.adNetworkOverrides, problems);
  for (const auto& problem : problems) {
    if (readable) {
      Engine::Log::Warning("Ad network settings: " + problem);
    } else {
      Engine::Log::Error("Ad network settings: " + problem);
    }
  }
  if (!readable) return nullptr;
  auto network = std::make_unique<SimulatedAdNetwork>(settings, options.seed);
  network->SetInteractive(options.interactive);
  JsonLinesOptions events;
  JsonLinesOptions revenue;
  // Without a data folder both paths stay empty and the sinks keep their lines in memory.
  if (!options.dataDir.empty()) {
    events.file = options.dataDir / AnalyticsFolder / EventsFile;
    revenue.file = options.dataDir / AnalyticsFolder / RevenueFile;
  }
  return std::make_unique<ScopedServices>(std::move(network), std::make_unique<JsonLinesAnalytics>(std::move(events)),
                                          std::make_unique<JsonLinesRevenue>(std::move(revenue)));
}

}  // namespace Vorn::KelvoAnalytics::Sdk
