/*
 * Turns the stored layout into coins: it reads the clock and the last payout time, sums the
 * production of the occupied slots, then has ProductionPayout work out the seconds and the amount.
 * The new time is stored in the secondary counter, where the next run finds it as its starting
 * point. Without that counter each run pays for one second.
 */
#include "modules/merge/examples/actions/ProduceResource.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <utility>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "modules/merge/examples/utils/ProductionPayout.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

namespace {

// Whole Unix seconds of the wall clock of the handler's application (injectable, so tests
// and replays choose the time), kept in the counter's 32-bit range.
std::int32_t WallSeconds(const Engine::Component& component) {
  const Engine::Application* app = component.App();
  const auto now = app ? app->GetTime().Now() : std::chrono::system_clock::now();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // A clock before 1970 reads as 0 and one past the 32-bit range stays at its maximum, so the cast
  // never wraps.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool ProduceResource::Action() {
  using Utils::ProductionPayout;
  auto& handler = *_quantitativeResource;
  auto& coins = handler.Primary();
  auto* timestamp = handler.secondaryResource.Get();
  if (timestamp) {
    _nowTimestamp = WallSeconds(handler);
    _oldTimestamp = timestamp->Amount();
    // With no real time stored, the last payout is taken as one second ago, so a first run pays
    // one second and not the full ten minutes.
    if (_oldTimestamp <= ProductionPayout::UnsetTimestamp) _oldTimestamp = _nowTimestamp - 1;
  } else {
    Engine::Log::Warning("_quantitativeResource.secondaryResource not set (Timestamp)");
  }
  const auto& catalogue = _dragMergeItemModelHolder->ItemList();
  const auto& layout = _dragMergeItemMapModelHolder->ItemMapList();
  std::int64_t perSecond = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> unknown;
  for (std::int32_t i = 0; i < layout.Count(); ++i) {
    const std::int32_t level = layout.GetItem(i);
    if (level == -1) continue;
    if (const auto* entry = catalogue.At(level)) {
      // A negative production counts as 0, so one entry cannot eat into the income of the others.
      perSecond += std::max(entry->Production(), 0);
      continue;
    }
    // A level the catalogue does not have produces nothing rather than stopping every
    // payout of the board.
    unknown.emplace_back(i, level);
    // Compares with the previous run's pairs; the same slot holding a different bad index is a new
    // pair and is warned about again.
    if (std::find(_reported.begin(), _reported.end(), unknown.back()) != _reported.end()) continue;
    Engine::Log::Warning(layout.Name() + ": entry " + std::to_string(i) + " holds item index " + std::to_string(level) +
                         ", outside the catalogue " + catalogue.Name() + " of " + std::to_string(catalogue.Count()) +
                         " levels; it produces nothing");
  }
  // Replacing the list forgets pairs that have gone, so one that returns is reported afresh.
  _reported = std::move(unknown);
  std::int64_t seconds = 1;
  if (timestamp) {
    seconds = ProductionPayout::PaidSeconds(_nowTimestamp, _oldTimestamp);
    // Stored even when nothing was paid, and time beyond the cap is dropped. After 900 seconds at
    // 5 a second, 600 are paid, giving 3000 coins, and the other 300 are not carried over.
    timestamp->SetAmount(_nowTimestamp);
  }
  _amount = ProductionPayout::Amount(perSecond, seconds);
  coins.AddAmount(_amount);
  return true;
}

void ProduceResource::Reflect(Core::Base::NodeBuilder<ProduceResource>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &ProduceResource::_quantitativeResource).Private();
  t.Field("_dragMergeItemModelHolder", &ProduceResource::_dragMergeItemModelHolder).Private();
  t.Field("_dragMergeItemMapModelHolder", &ProduceResource::_dragMergeItemMapModelHolder).Private();
  t.Field("_nowTimestamp", &ProduceResource::_nowTimestamp).Private();
  t.Field("_oldTimestamp", &ProduceResource::_oldTimestamp).Private();
  t.Field("_amount", &ProduceResource::_amount).Private();
  t.Internal(&ProduceResource::_reported);
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
