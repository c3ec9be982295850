/*
 * Runs a mock advert network from a clock and a queue. Calls from the game change state, draw
 * outcomes from the seeded generator and Post closures with a due time; Update advances the clock,
 * fires what is due and so moves the state on and reaches the listeners through Deliver. A
 * full-screen unit goes through LoadAd, FinishLoad, ShowAd, DisplayShow and EndShow, with one
 * advert in _showing at a time, while views load and refresh themselves by their index in _views.
 * Initialize needs a key set before it, and full-screen loads fail until it has completed.
 * RefreshScreen brings the overlays in line with this state once an Update has supplied the
 * application.
 */
#include "analytics/sdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Sdk {

namespace {

std::string Quoted(const std::string& id) {
  return "'" + id + "'";
}

// What a listener that threw said, for the log line that reports it.
std::string CurrentFailure() {
  // The bare throw rethrows the exception being handled, which recovers its type here. It needs
  // one in flight: called outside a handler it ends in std::terminate.
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
}

// Member pointers cannot be used in a switch, so they are compared one by one. The last return
// also catches a list that has no line here, so a new callback list needs its own line or it is
// logged as a reward.
const char* CallbackName(AdEventList AdFormatCallbacks::*list) {
  if (list == &AdFormatCallbacks::Loaded) return "loaded";
  if (list == &AdFormatCallbacks::LoadFailed) return "load failed";
  if (list == &AdFormatCallbacks::Displayed) return "displayed";
  if (list == &AdFormatCallbacks::DisplayFailed) return "display failed";
  if (list == &AdFormatCallbacks::Clicked) return "clicked";
  if (list == &AdFormatCallbacks::Hidden) return "hidden";
  if (list == &AdFormatCallbacks::RevenuePaid) return "revenue paid";
  return "received reward";
}

// Travels through InvokeIsolated as an untyped pointer. It lives on Deliver's stack, so a reporter
// must not keep it beyond the call.
struct FailureContext {
  AdFormat format;
  const char* callback;
};

void ReportListenerFailure(const void* context, const AdEventList::Listener&, std::size_t index) {
  const auto* where = static_cast<const FailureContext*>(context);
  Engine::Log::Error("Ad network: listener " + std::to_string(index) + " of the " +
                     std::string(ToString(where->format)) + " '" + where->callback +
                     "' callback failed: " + CurrentFailure());
}

void ReportInitializedFailure(const void*, const Engine::Delegate<const SdkConfiguration&>&, std::size_t index) {
  Engine::Log::Error("Ad network: listener " + std::to_string(index) +
                     " of the initialised callback failed: " + CurrentFailure());
}

}  // namespace

// The views point at string literals, so they never dangle. The return after the switch serves a
// value cast from outside the enum.
std::string_view ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded interstitial";
    case AdFormat::Banner: return "banner";
    case AdFormat::MRec: return "MREC";
  }
  return "unknown format";
}

std::string AdError::ToString() const {
  return "code " + std::to_string(code) + ": " + message;
}

// A seed of 0 or more in the settings wins over runSeed; a negative one means none was given. The
// second initialiser reads _settings, not the moved-from parameter, which works because _settings
// is declared before _random.
SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, std::uint64_t runSeed)
    : _settings(std::move(settings)),
      _random(_settings.seed >= 0 ? static_cast<std::uint64_t>(_settings.seed) : runSeed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  // The screens belong to the application's scenes, which may outlive the network in a
  // test; they go with it (a handle of a screen already gone reads as empty).
  if (_showing) AdScreen::Remove(_showing->view.root);
  for (auto& view : _views) AdScreen::Remove(view.view);
}

void SimulatedAdNetwork::Record(std::string call) {
  _calls.push_back(std::move(call));
  while (_calls.size() > CallRecordLimit) _calls.pop_front();
}

// The whole text is the key, so the same problem with another format or position is logged once
// more under its own wording.
bool SimulatedAdNetwork::WarnOnce(const std::string& warning) {
  if (std::find(_warned.begin(), _warned.end(), warning) != _warned.end()) return false;
  _warned.push_back(warning);
  Engine::Log::Warning(warning);
  return true;
}

// A delay of 0 or less is due at once but still waits for Update. The sequence number keeps
// entries with the same due time in the order they were posted.
void SimulatedAdNetwork::Post(double delay, std::function<void()> fire) {
  _pending.push_back({_now + std::max(0.0, delay), _sequence++, std::move(fire)});
}

// Shares at or beyond 0 and 1 are settled without using a random number, so changing a rate from 0
// to 0.5 also shifts the draws that follow it under the same seed. With 0.25, a value of 0.2 is a
// yes and 0.3 a no.
bool SimulatedAdNetwork::Draw(float share) {
  if (share <= 0) return false;
  if (share >= 1) return true;
  return _random.Value() < share;
}

AdInfo SimulatedAdNetwork::InfoFor(AdFormat format, const std::string& adUnitId) const {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.networkName = _settings.networkName;
  info.revenue = _settings.Of(format).revenue;
  info.format = format;
  return info;
}

AdEvent SimulatedAdNetwork::EventFor(AdFormat format, const std::string& adUnitId) const {
  AdEvent event;
  event.adUnitId = adUnitId;
  event.info = InfoFor(format, adUnitId);
  return event;
}

// A failure still carries the full advert info, revenue included, so listeners must go by the
// callback and not by the amount.
AdEvent SimulatedAdNetwork::FailureFor(AdFormat format, const std::string& adUnitId, std::int32_t code,
                                       std::string message) const {
  AdEvent event = EventFor(format, adUnitId);
  event.error = {code, std::move(message)};
  return event;
}

// Listeners run synchronously and may call straight back into the network, so callers finish their
// own state changes first. The outer catch takes what still escapes InvokeIsolated and logs it as
// listener 0, which keeps an exception from leaving Update.
void SimulatedAdNetwork::Deliver(AdFormat format, AdEventList AdFormatCallbacks::*list, AdEvent event) {
  FailureContext context{format, CallbackName(list)};
  try {
    (Callbacks(format).*list).InvokeIsolated(&ReportListenerFailure, &context, event);
  } catch (...) {
    ReportListenerFailure(&context, {}, 0);
  }
}

// --- initialisation ----------------------------------------------------------------------

void SimulatedAdNetwork::SetSdkKey(const std::string& key) {
  Record("SetSdkKey");
  // Only whether a key was given is kept, and a later empty one clears it again.
  _hasKey = !key.empty();
}

void SimulatedAdNetwork::Initialize() {
  Record("Initialize");
  // A repeated call neither queues a second completion nor raises Initialized twice.
  if (_initialized || _initializing) return;
  // Returning before _initializing is set leaves the way open for another Initialize after a key
  // has been set.
  if (!_hasKey) {
    WarnOnce("Ad network: no SDK key was set, so the SDK does not initialise; the game goes on without adverts");
    return;
  }
  if (!_settings.initializes) {
    WarnOnce(
        "Ad network: initialisation never completes (the simulated network is set not to initialise); "
        "the game goes on without adverts");
    return;
  }
  _initializing = true;
  Post(_settings.initLatency, [this] {
    // Both flags change before the listeners run, so a LoadAd made from within Initialized is
    // accepted.
    _initializing = false;
    _initialized = true;
    Engine::Log::Info("Ad network: initialised (simulated network '" + _settings.networkName + "', country " +
                      _settings.countryCode + ")");
    // Views created before this moment were only recorded by CreateAdView; their first load starts
    // here.
    for (std::size_t i = 0; i < _views.size(); ++i) {
      if (!_views[i].loading && !_views[i].loaded) StartViewLoad(i);
    }
    const SdkConfiguration configuration = Configuration();
    try {
      Initialized.InvokeIsolated(&ReportInitializedFailure, nullptr, configuration);
    } catch (...) {
      Engine::Log::Error("Ad network: the listener of the initialised callback failed: " + CurrentFailure());
    }
  });
}

void SimulatedAdNetwork::ShowMediationDebugger() {
  Record("ShowMediationDebugger");
  std::size_t ready = 0;
  for (const auto& [key, unit] : _units) ready += unit.ready ? 1 : 0;
  Engine::Log::Info("Ad network: the mediation debugger was asked for; the simulated network has none to open (" +
                    std::string(_initialized ? "initialised" : "not initialised") + ", " + std::to_string(ready) +
                    " adverts ready, " + std::to_string(_views.size()) + " views)");
}

SdkConfiguration SimulatedAdNetwork::Configuration() const {
  return {_settings.countryCode};
}

void SimulatedAdNetwork::SetHasUserConsent(bool consent) {
  Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
  // Kept for UserConsent to report; loading and showing do not depend on it.
  _consent = consent;
}

// --- full-screen formats ----------------------------------------------------------------

void SimulatedAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
  Record("LoadAd " + std::string(ToString(format)) + " " + Quoted(adUnitId));
  if (IsAdView(format)) {
    WarnOnce("Ad network: a " + std::string(ToString(format)) + " is a view; it loads itself once created");
    return;
  }
  // Checked before initialisation, so an empty id gets NoAdUnitIdCode even when the SDK is not up
  // either.
  if (adUnitId.empty()) {
    WarnOnce("Ad network: an " + std::string(ToString(format)) + " was asked for without an ad unit id");
    Post(0, [this, format] {
      Deliver(format, &AdFormatCallbacks::LoadFailed, FailureFor(format, "", NoAdUnitIdCode, "No ad unit id"));
    });
    return;
  }
  // Nothing about the request is remembered, so the game has to load again once initialisation is
  // done.
  if (!_initialized) {
    Post(0, [this, format, adUnitId] {
      Deliver(format, &AdFormatCallbacks::LoadFailed,
              FailureFor(format, adUnitId, NotInitializedCode, "The SDK is not initialised"));
    });
    return;
  }
  auto& unit = _units[{format, adUnitId}];
  // A load in progress or an advert waiting to be shown is the only one of its unit.
  if (unit.loading || unit.ready) return;
  const AdFormatSettings& settings = _settings.Of(format);
  // Latency and outcome are drawn when the load is asked for, not when it ends, so the order of
  // the calls alone decides what a seed gives them.
  const double latency = _random.Range(settings.minLoadLatency, settings.maxLoadLatency);
  const bool filled = Draw(settings.fillRate);
  AdError error;
  if (!filled) {
    if (settings.loadFailures.empty()) {
      error = {204, "No fill"};
    } else {
      // The pick is used as an index, so the integer Range must leave out its upper bound: with 3
      // failures it has to give 0, 1 or 2.
      const auto pick = _random.Range(0, static_cast<int>(settings.loadFailures.size()));
      error = {settings.loadFailures[static_cast<std::size_t>(pick)].code,
               settings.loadFailures[static_cast<std::size_t>(pick)].message};
    }
  }
  unit.loading = true;
  Post(latency, [this, format, adUnitId, filled, error] { FinishLoad(format, adUnitId, filled, error); });
}

// The unit's flags are settled before the event goes out, so a Loaded listener can show the advert
// at once and a LoadFailed listener can start the next load instead of being turned away as still
// loading.
void SimulatedAdNetwork::FinishLoad(AdFormat format, const std::string& adUnitId, bool filled, AdError error) {
  auto& unit = _units[{format, adUnitId}];
  unit.loading = false;
  unit.ready = filled;
  if (filled) {
    Deliver(format, &AdFormatCallbacks::Loaded, EventFor(format, adUnitId));
  } else {
    AdEvent event = EventFor(format, adUnitId);
    event.error = std::move(error);
    Deliver(format, &AdFormatCallbacks::LoadFailed, std::move(event));
  }
}

bool SimulatedAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  if (!_initialized || adUnitId.empty()) return false;
  // A lookup with find adds no entry for a unit that was never loaded; such a unit is simply not
  // ready.
  const auto it = _units.find({format, adUnitId});
  return it != _units.end() && it->second.ready;
}

void SimulatedAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId) {
  Record("ShowAd " + std::string(ToString(format)) + " " + Quoted(adUnitId));
  if (IsAdView(format)) {
    WarnOnce("Ad network: a " + std::string(ToString(format)) + " is shown with ShowAdView");
    return;
  }
  // Refusals are queued like other events. The closure copies what it needs because it runs after
  // ShowAd has returned.
  auto refuse = [this, format, adUnitId](std::int32_t code, std::string message) {
    Post(0, [this, format, adUnitId, code, message] {
      Deliver(format, &AdFormatCallbacks::DisplayFailed, FailureFor(format, adUnitId, code, message));
    });
  };
  // Tested before readiness, and a refusal here leaves the unit's ready flag alone: an advert
  // turned away because another is on screen can still be shown later.
  if (_showing) return refuse(AnotherAdShowingCode, "Another advert is on screen");
  if (!IsAdReady(format, adUnitId)) return refuse(NotReadyCode, "The advert is not ready");
  // The advert is used up here, before it is known whether it displays. Even a failed display
  // needs a new LoadAd.
  _units[{format, adUnitId}].ready = false;

  const AdFormatSettings& settings = _settings.Of(format);
  // A failing show skips the next two draws, while the two moments below are drawn in either case.
  const bool fails = Draw(settings.displayFailureRate);
  const bool closesEarly = !fails && Draw(settings.closeEarlyRate);
  const bool clicked = !fails && Draw(settings.clickRate);
  // The early close falls between 15 and 85 percent of the length. A drawn value of 0.5 gives 0.15
  // + 0.35 = 0.5, so a 30 s advert closes at 15 s.
  const double closeAt = 0.15 + 0.7 * _random.Value();
  const double clickAt = _random.Value();

  Showing show;
  // Queued closures carry this id and compare it with the current show, so one left over from an
  // advert that has ended cannot act on the next.
  show.id = ++_shows;
  show.format = format;
  show.unitId = adUnitId;
  show.info = InfoFor(format, adUnitId);
  show.start = _now;
  show.length = settings.length;
  // The advert covers the screen from the call on, as a real one does while it starts.
  if (_app) {
    // Before the first Update, or after Detach, there is no application to draw on; the view then
    // stays empty and the show runs on the clock alone.
    show.view = AdScreen::ShowFullScreen(
        *_app, format, show.info, [this] { CloseAd(); }, [this] { ClickAd(); });
  }
  // Copied out first, since show is moved from on the next line.
  const std::uint64_t id = show.id;
  _showing = std::move(show);
  RefreshScreen();

  // The advert holds the screen until the queued closure runs, so another ShowAd before then is
  // refused. _showing is cleared before the event, which lets a DisplayFailed listener show
  // something else.
  if (fails) {
    Post(0, [this, id, format, adUnitId] {
      if (!_showing || _showing->id != id) return;
      AdScreen::Remove(_showing->view.root);
      _showing.reset();
      Deliver(format, &AdFormatCallbacks::DisplayFailed,
              FailureFor(format, adUnitId, DisplayFailedCode, "The advert failed to display"));
    });
    return;
  }
  // Posted before the closures below, so Displayed comes first even when the length is 0 and they
  // are due at the same moment.
  Post(0, [this, id] { DisplayShow(id); });
  const double length = settings.length;
  // The click may be drawn later than the early close, for instance at 0.8 of the length with the
  // close at 0.5. The id no longer matches by then and the click is dropped.
  if (clicked && !_interactive) {
    Post(clickAt * length, [this, id] {
      if (_showing && _showing->id == id) ClickAd();
    });
  }
  // Only the reward is timed here. The end comes from CloseAd, so closing before the countdown is
  // over leaves GrantReward without its show, and no reward is paid.
  if (_interactive) {
    if (IsRewarding(format)) Post(length, [this, id] { GrantReward(id); });
    return;
  }
  // No reward is queued on this path, so a rewarding advert closed early pays nothing.
  if (closesEarly) {
    Post(closeAt * length, [this, id] { EndShow(id); });
  } else if (!IsRewarding(format)) {
    Post(length, [this, id] { EndShow(id); });
  } else if (_settings.rewardAfterHidden) {
    // GrantReward cannot serve here: it needs the show that EndShow has just cleared. The event is
    // built from the captured format and unit instead.
    Post(length, [this, id, format, adUnitId] {
      EndShow(id);
      AdEvent event = EventFor(format, adUnitId);
      event.reward = {"coins", 1};
      Deliver(format, &AdFormatCallbacks::ReceivedReward, std::move(event));
    });
  } else {
    // The reward must go first, because GrantReward does nothing once EndShow has cleared the
    // show.
    Post(length, [this, id] {
      GrantReward(id);
      EndShow(id);
    });
  }
}

void SimulatedAdNetwork::DisplayShow(std::uint64_t id) {
  if (!_showing || _showing->id != id) return;
  // Set before the listeners run, because CloseAd and ClickAd ignore calls until the advert counts
  // as displayed.
  _showing->displayed = true;
  const AdFormat format = _showing->format;
  const std::string unitId = _showing->unitId;
  Deliver(format, &AdFormatCallbacks::Displayed, EventFor(format, unitId));
  // Revenue belongs to the display itself, so an advert closed early or never rewarded has still
  // earned it.
  Deliver(format, &AdFormatCallbacks::RevenuePaid, EventFor(format, unitId));
}

void SimulatedAdNetwork::GrantReward(std::uint64_t id) {
  // The rewarded flag limits a show to one reward, and the id check drops a timer whose advert is
  // gone.
  if (!_showing || _showing->id != id || _showing->rewarded || !IsRewarding(_showing->format)) return;
  _showing->rewarded = true;
  RefreshScreen();
  AdEvent event = EventFor(_showing->format, _showing->unitId);
  event.reward = {"coins", 1};
  Deliver(_showing->format, &AdFormatCallbacks::ReceivedReward, std::move(event));
}

// Format and unit are copied out before the show is cleared, and it is cleared before Hidden goes
// out, so a listener can show the next advert from inside the callback. A second end for the same
// id finds no match and does nothing.
void SimulatedAdNetwork::EndShow(std::uint64_t id) {
  if (!_showing || _showing->id != id) return;
  const AdFormat format = _showing->format;
  const std::string unitId = _showing->unitId;
  AdScreen::Remove(_showing->view.root);
  _showing.reset();
  Deliver(format, &AdFormatCallbacks::Hidden, EventFor(format, unitId));
}

void SimulatedAdNetwork::CloseAd() {
  // Before the advert is displayed there is nothing to close yet; a second press while the
  // close is on its way changes nothing.
  if (!_showing || !_showing->displayed || _showing->closing) return;
  _showing->closing = true;
  const std::uint64_t id = _showing->id;
  // Ending on a later turn keeps the screen in place while the press that came from it is still
  // being handled.
  Post(0, [this, id] { EndShow(id); });
}

// Unlike closing, a click is not limited to one: each press queues its own event. It is dropped if
// the advert has ended by the time its turn comes.
void SimulatedAdNetwork::ClickAd() {
  if (!_showing || !_showing->displayed) return;
  const AdFormat format = _showing->format;
  const std::string unitId = _showing->unitId;
  const std::uint64_t id = _showing->id;
  Post(0, [this, id, format, unitId] {
    if (_showing && _showing->id == id) Deliver(format, &AdFormatCallbacks::Clicked, EventFor(format, unitId));
  });
}

// --- views ---------------------------------------------------------------------------------

SimulatedAdNetwork::ViewUnit* SimulatedAdNetwork::FindView(AdFormat format, const std::string& adUnitId) {
  // The pointer goes into _views and holds only until CreateAdView adds another view. Entries are
  // never removed, so closures that run later keep an index instead.
  for (auto& view : _views) {
    if (view.format == format && view.id == adUnitId) return &view;
  }
  return nullptr;
}

const SimulatedAdNetwork::ViewUnit* SimulatedAdNetwork::FindView(AdFormat format, const std::string& adUnitId) const {
  return const_cast<SimulatedAdNetwork*>(this)->FindView(format, adUnitId);
}

void SimulatedAdNetwork::CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
  Record("CreateAdView " + std::string(ToString(format)) + " " + Quoted(adUnitId) + " at " +
         std::to_string(static_cast<int>(position)));
  if (!IsAdView(format)) {
    WarnOnce("Ad network: an " + std::string(ToString(format)) + " is not a view");
    return;
  }
  // One view exists per format and unit; creating it again changes nothing, not even its position.
  if (FindView(format, adUnitId)) return;
  if (!IsAdViewPosition(static_cast<std::int64_t>(position))) {
    WarnOnce("Ad network: screen anchor " + std::to_string(static_cast<int>(position)) + " is none of 0 to 8; the " +
             std::string(ToString(format)) + " goes to the bottom centre");
    position = AdViewPosition::BottomCenter;
  }
  ViewUnit view;
  view.format = format;
  view.id = adUnitId;
  view.position = position;
  _views.push_back(std::move(view));
  // Before initialisation the view just waits; the completion queued by Initialize starts its
  // load.
  if (_initialized) StartViewLoad(_views.size() - 1);
}

void SimulatedAdNetwork::StartViewLoad(std::size_t index) {
  ViewUnit& view = _views[index];
  // No refresh is queued on this path, so a view without an id reports its failure and is not
  // tried again.
  if (view.id.empty()) {
    view.loading = false;
    const AdFormat format = view.format;
    Post(0, [this, format] {
      Deliver(format, &AdFormatCallbacks::LoadFailed, FailureFor(format, "", NoAdUnitIdCode, "No ad unit id"));
    });
    return;
  }
  const AdFormatSettings& settings = _settings.Of(view.format);
  const double latency = _random.Range(settings.minLoadLatency, settings.maxLoadLatency);
  const bool filled = Draw(settings.fillRate);
  AdError error{204, "No fill"};
  if (!filled && !settings.loadFailures.empty()) {
    const auto& failure =
        settings
            .loadFailures[static_cast<std::size_t>(_random.Range(0, static_cast<int>(settings.loadFailures.size())))];
    error = {failure.code, failure.message};
  }
  view.loading = true;
  Post(latency, [this, index, filled, error] {
    ViewUnit& v = _views[index];
    v.loading = false;
    if (filled) {
      v.loaded = true;
      Deliver(v.format, &AdFormatCallbacks::Loaded, EventFor(v.format, v.id));
      // Goes through the index again because a Loaded listener may have created a view and moved
      // the vector's storage, which would leave v dangling. A view that is not shown yet earns its
      // impression from ShowAdView instead.
      if (_views[index].shown) Impression(index);
    } else {
      // The loaded flag is left as it was, so a view that filled earlier stays visible through a
      // failed refresh, but earns no new impression.
      AdEvent event = EventFor(v.format, v.id);
      event.error = error;
      Deliver(v.format, &AdFormatCallbacks::LoadFailed, std::move(event));
    }
    RefreshScreen();
    // A view loads itself again after its refresh time, filled or not, for the whole run.
    Post(_settings.Of(_views[index].format).refresh, [this, index] {
      // The wait counts from the end of the last load: finished at 2 s with a refresh of 30 s, the
      // next one is due at 32 s. Hidden views refresh too.
      if (!_views[index].loading) StartViewLoad(index);
    });
  });
}

// Format and id are copied because the RevenuePaid listeners may add views and invalidate the
// reference. A drawn click falls somewhere within one refresh time and is checked again when due,
// since the view may have been hidden meanwhile.
void SimulatedAdNetwork::Impression(std::size_t index) {
  const ViewUnit& view = _views[index];
  const AdFormat format = view.format;
  const std::string id = view.id;
  Deliver(format, &AdFormatCallbacks::RevenuePaid, EventFor(format, id));
  const AdFormatSettings& settings = _settings.Of(format);
  if (Draw(settings.clickRate)) {
    Post(_random.Value() * settings.refresh, [this, index] {
      if (_views[index].shown && _views[index].loaded) {
        Deliver(_views[index].format, &AdFormatCallbacks::Clicked, EventFor(_views[index].format, _views[index].id));
      }
    });
  }
}

void SimulatedAdNetwork::SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId,
                                                  const Engine::Color& color) {
  Record("SetAdViewBackgroundColor " + std::string(ToString(format)) + " " + Quoted(adUnitId));
  // The colour is read when RefreshScreen first builds the overlay, so it has to be set before the
  // view becomes visible.
  if (auto* view = FindView(format, adUnitId)) view->background = color;
}

void SimulatedAdNetwork::ShowAdView(AdFormat format, const std::string& adUnitId) {
  Record("ShowAdView " + std::string(ToString(format)) + " " + Quoted(adUnitId));
  for (std::size_t i = 0; i < _views.size(); ++i) {
    ViewUnit& view = _views[i];
    // A view that is already shown is skipped, so repeated calls earn no extra impression. A unit
    // that was not created is not remembered for later.
    if (view.format != format || view.id != adUnitId || view.shown) continue;
    view.shown = true;
    if (view.loaded) {
      const std::size_t index = i;
      Post(0, [this, index] {
        // Hiding the view before this turn comes cancels the impression.
        if (_views[index].shown) Impression(index);
      });
    }
  }
  RefreshScreen();
}

void SimulatedAdNetwork::HideAdView(AdFormat format, const std::string& adUnitId) {
  Record("HideAdView " + std::string(ToString(format)) + " " + Quoted(adUnitId));
  if (auto* view = FindView(format, adUnitId)) view->shown = false;
  RefreshScreen();
}

bool SimulatedAdNetwork::IsAdViewVisible(AdFormat format, const std::string& adUnitId) const {
  const ViewUnit* view = FindView(format, adUnitId);
  return view && view->shown && view->loaded;
}

// --- the frame loop ------------------------------------------------------------------------

void SimulatedAdNetwork::RefreshScreen() {
  if (!_app) return;
  for (auto& view : _views) {
    const bool visible = view.shown && view.loaded;
    // The overlay is built the first time the view is both shown and loaded, then kept and only
    // switched on or off.
    if (!view.view && visible) {
      view.view = AdScreen::CreateAdView(
          *_app, view.format, InfoFor(view.format, view.id), view.position, view.background,
          [this, format = view.format, id = view.id] {
            if (IsAdViewVisible(format, id)) {
              Post(0, [this, format, id] { Deliver(format, &AdFormatCallbacks::Clicked, EventFor(format, id)); });
            }
          });
    }
    AdScreen::SetVisible(view.view, visible);
  }
  if (!_showing) return;
  const double left = std::max(0.0, _showing->start + _showing->length - _now);
  // The small subtraction keeps rounding errors from adding a second: 3.0000000001 s left reads as
  // 3, while 2.4 still rounds up to 3. At 0 the result is 0, which selects the closing hint below.
  const int seconds = static_cast<int>(std::ceil(left - 1e-9));
  std::string text;
  if (IsRewarding(_showing->format)) {
    text = _showing->rewarded ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
  } else {
    text = seconds > 0 ? "Closes in " + std::to_string(seconds) + " s" : "Tap X to close";
  }
  AdScreen::SetCountdown(_showing->view, text);
}

void SimulatedAdNetwork::Update(Engine::Application& app, double unscaledDelta) {
  if (_app != &app) {
    _app = &app;
    // The old handles belong to the previous application's scenes; emptying them makes
    // RefreshScreen build the overlays anew in this one.
    for (auto& view : _views) view.view.Reset();
  }
  // A zero, negative or non-finite step leaves the clock alone, but entries already due still
  // fire.
  if (std::isfinite(unscaledDelta) && unscaledDelta > 0) _now += unscaledDelta;
  // What is due now, in order; what these callbacks post waits for a later turn.
  const std::uint64_t before = _sequence;
  for (;;) {
    auto next = _pending.end();
    // Picks the earliest due time, then the lowest sequence: due 1.5 with number 9 goes before due
    // 2.0 with number 5. The search starts over after each call because a callback may add entries
    // and invalidate iterators.
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
      if (it->sequence >= before || it->due > _now) continue;
      if (next == _pending.end() || it->due < next->due || (it->due == next->due && it->sequence < next->sequence)) {
        next = it;
      }
    }
    if (next == _pending.end()) break;
    // Moved out and erased before the call, since the callback may grow _pending and would
    // otherwise move the function that is running.
    auto fire = std::move(next->fire);
    _pending.erase(next);
    fire();
  }
  // Comes after the callbacks so that what they changed shows in this same frame, along with the
  // new countdown.
  RefreshScreen();
}

// Only the handles are dropped. The queue, the loaded units and a running show carry on, and a
// later Update with an application continues them.
void SimulatedAdNetwork::Detach(Engine::Application& app) {
  if (_app != &app) return;
  _app = nullptr;
  for (auto& view : _views) view.view.Reset();
  if (_showing) _showing->view = {};
}

}  // namespace Vorn::KelvoAnalytics::Sdk
