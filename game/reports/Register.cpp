/*
 * Adds the skin-unlock report to the registry, unless BeginModule answers false, in which case
 * nothing is added.
 */
#include "game/reports/Register.h"

#include "engine/reflection/Registry.h"
#include "game/reports/ReportSkinUnlock.h"

namespace Game::Reports {

void RegisterAll(Vorn::Engine::Reflection::Registry& registry) {
  if (!registry.BeginModule("Game.Reports")) return;
  registry.Add<Vorn::KelvoAnalytics::Actions::AppMetricaActions::ReportSkinUnlock>();
}

}  // namespace Game::Reports
