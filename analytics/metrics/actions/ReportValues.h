#pragma once
// How the report actions write values for the analytics service: level names, enumeration
// values by their names, and the keys the level events share.

#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/metrics/components/LevelAnalyticsData.h"
#include "analytics/sdk/AnalyticsSdk.h"
#include "analytics/types/Vocabulary.h"

namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions {

namespace Detail {
// A level name as the service takes it: spaces to "_", lower case ("Forest Level 2" ->
// "forest_level_2").
std::string WireLevelName(std::string_view name);
std::string UndeclaredName(std::int64_t number);
// The wire name of a value; a number its enumeration does not declare is sent as its digits
// with a warning, so the event still goes.
template <Types::Vocabulary E>
std::string WireName(E value) {
  if (auto name = Types::NameOf(value)) return std::string(*name);
  return UndeclaredName(static_cast<std::int64_t>(value));
}
// The seven keys the start and finish events share, in their order.
void AddLevelKeys(Sdk::EventParameters& parameters, const Components::LevelAnalyticsData& data);
}  // namespace Detail

}  // namespace Vorn::KelvoAnalytics::Actions::AppMetricaActions
