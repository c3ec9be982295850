#include "modules/merge/examples/utils/ProductionPayout.h"

#include <algorithm>
#include <limits>

namespace Vorn::DragMergeMatch::Examples::Utils {

std::int64_t ProductionPayout::PaidSeconds(std::int64_t now, std::int64_t old) {
  // Both are Unix seconds read from 32-bit counters, so the difference cannot overflow.
  return std::clamp<std::int64_t>(now - old, 0, MaxSeconds);
}

std::int32_t ProductionPayout::Amount(std::int64_t perSecond, std::int64_t seconds) {
  constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
  if (perSecond <= 0 || seconds <= 0) return 0;
  // perSecond is a sum of 32-bit productions over the slots and seconds is at most
  // MaxSeconds, but cap before multiplying so any caller stays inside 64 bits.
  if (perSecond > max / std::min(seconds, max)) return static_cast<std::int32_t>(max);
  return static_cast<std::int32_t>(std::min(perSecond * seconds, max));
}

}  // namespace Vorn::DragMergeMatch::Examples::Utils
