#pragma once
// The arithmetic of the board's income: what a board producing `perSecond` coins a second
// has earned between two wall-clock readings, paid for at most ten minutes at once. Worked
// in 64 bits and capped at the largest 32-bit amount, so neither a big board nor a long
// absence can wrap a payout into a loss.

#include <cstdint>

namespace Vorn::DragMergeMatch::Examples::Utils {

struct ProductionPayout {
  // The most seconds one payout covers.
  static constexpr std::int64_t MaxSeconds = 600;
  // Stored times at or below this are not real Unix times (nothing stored yet).
  static constexpr std::int64_t UnsetTimestamp = 999999;

  // Seconds paid for: now - old, clamped to 0..MaxSeconds (a clock set back pays nothing).
  static std::int64_t PaidSeconds(std::int64_t now, std::int64_t old);
  // perSecond x seconds, clamped to 0..INT32_MAX; a negative rate pays nothing.
  static std::int32_t Amount(std::int64_t perSecond, std::int64_t seconds);
};

}  // namespace Vorn::DragMergeMatch::Examples::Utils
