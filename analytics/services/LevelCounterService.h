#pragma once
// The number of level starts across runs, kept in the preference store: level start
// reports raise it and every level report sends it, and interstitial pacing counts levels
// by it.

#include <cstdint>
#include <string_view>

namespace Vorn::KelvoAnalytics::Services {

class LevelCounterService {
 public:
  static constexpr std::string_view LEVEL_COUNTER = "analytics_level_counter";

  // The stored counter; 0 when absent.
  static std::int32_t GetLevelIndex();
  static void SetLevelIndex(std::int32_t currentLevelCount);
  // Stores counter + 1 and returns it; at the largest 32-bit value it stays there.
  static std::int32_t IncreaseLevelIndex();
};

}  // namespace Vorn::KelvoAnalytics::Services
