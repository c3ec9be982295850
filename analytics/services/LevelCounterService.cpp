/*
 * Counts level starts in the current preference store, where an increase is a read followed by a
 * write with nothing cached between them.
 */
#include "analytics/services/LevelCounterService.h"

#include <limits>

#include "core/orm/Storage.h"

namespace Vorn::KelvoAnalytics::Services {

namespace ORM = Core::Packages::ScriptableORM;

std::int32_t LevelCounterService::GetLevelIndex() {
  return ORM::CurrentPreferenceStore().GetInt(LEVEL_COUNTER, 0);
}

void LevelCounterService::SetLevelIndex(std::int32_t currentLevelCount) {
  ORM::CurrentPreferenceStore().SetInt(LEVEL_COUNTER, currentLevelCount);
}

std::int32_t LevelCounterService::IncreaseLevelIndex() {
  const std::int32_t current = GetLevelIndex();
  // Adding 1 to 2147483647 would overflow a signed integer, which is undefined behaviour, so the
  // limit is tested first.
  const std::int32_t next = current == std::numeric_limits<std::int32_t>::max() ? current : current + 1;
  SetLevelIndex(next);
  return next;
}

}  // namespace Vorn::KelvoAnalytics::Services
