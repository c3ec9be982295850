/*
 * Turns the counter's current level into a catalogue item, derives the names to send from that
 * item and raises a skin_unlock event with four parameters. Both checks come before the reporter's
 * eventParameters are touched, so a refused report leaves that list as it was.
 */
#include "game/reports/ReportSkinUnlock.h"

#include "analytics/metrics/actions/ReportValues.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

bool ReportSkinUnlock::Action() {
  const std::int32_t level = _quantitativeResourceHandler->Primary().Amount();
  auto& catalogue = _dragMergeItemModelHolder->ItemList();
  const auto items = catalogue.Data();
  // Levels count from 1 and entries from 0: with 12 items, level 12 reads entry 11, while levels 0
  // and 13 are refused. The order of the tests matters, since a missing list and a level out of
  // range must be ruled out before the entry is indexed.
  if (!items || level < 1 || static_cast<std::size_t>(level) > items->size() || !(*items)[level - 1]) {
    Engine::Log::Warning("ReportSkinUnlock: level " + std::to_string(level) + " names no item of '" + catalogue.Name() +
                         "' (" + std::to_string(items ? items->size() : 0) + " items); nothing is reported");
    return false;
  }
  const std::string name = Detail::WireLevelName((*items)[static_cast<std::size_t>(level - 1)]->Name());
  if (name.empty()) {
    Engine::Log::Warning("ReportSkinUnlock: item " + std::to_string(level - 1) + " of '" + catalogue.Name() +
                         "' has no name; nothing is reported");
    return false;
  }
  auto& reporter = *_appMetricaReporter;
  auto& parameters = reporter.eventParameters;
  // The list belongs to the reporter, so entries still in it from another event would otherwise be
  // sent with this one.
  parameters.Clear();
  // The kind is the name less its last two characters, so cat07 gives cat. The length test keeps
  // size() - 2 from wrapping around; a name of one or two characters sends an empty kind.
  parameters.Add(std::string(*Types::NameOf(Types::SkinParams::skin_type)),
                 name.size() > 2 ? name.substr(0, name.size() - 2) : std::string());
  parameters.Add(std::string(*Types::NameOf(Types::SkinParams::skin_name)), name);
  // Rarity and unlock type come from this node's own parameters, not from the catalogue item.
  parameters.Add(std::string(*Types::NameOf(Types::SkinParams::skin_rarity)), Detail::WireName(skinRarity));
  parameters.Add(std::string(*Types::NameOf(Types::SkinParams::unlock_type)), Detail::WireName(skinUnlockType));
  reporter.ReportEvent(*Types::NameOf(Types::EventNames::skin_unlock));
  Engine::Log::Info("Reported");
  return true;
}

void ReportSkinUnlock::Reflect(Core::Base::NodeBuilder<ReportSkinUnlock>& t) {
  t.Base<Core::Base::CoreAction>().Group("Kelvo Analytics/AppMetrica");
  t.Field("_appMetricaReporter", &ReportSkinUnlock::_appMetricaReporter).Private();
  t.Field("_quantitativeResourceHandler", &ReportSkinUnlock::_quantitativeResourceHandler).Private();
  t.Field("_dragMergeItemModelHolder", &ReportSkinUnlock::_dragMergeItemModelHolder).Private();
  t.Parameter("skinType", &ReportSkinUnlock::skinType);
  t.Parameter("skinName", &ReportSkinUnlock::skinName);
  t.Parameter("skinRarity", &ReportSkinUnlock::skinRarity);
  t.Parameter("skinUnlockType", &ReportSkinUnlock::skinUnlockType);
}

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
