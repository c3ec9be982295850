// The income arithmetic: seconds paid for between two wall-clock readings, and amounts that
// stay inside 32 bits however large the board or the absence.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "modules/merge/examples/utils/ProductionPayout.h"

namespace Vorn::Testing::Merge {
namespace {

using DragMergeMatch::Examples::Utils::ProductionPayout;

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

TEST(ProductionPayout, PaysTheElapsedSecondsUpToTenMinutesAndNothingForAClockSetBack) {
  const std::int64_t now = 1'800'000'000;
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {now, 0},          {now - 1, 1},    {now - 599, 599}, {now - 600, 600},
      {now - 3600, 600}, {now + 3600, 0}, {0, 600},         {now - 7200, 600},
  };
  for (const auto& [old, seconds] : cases) {
    EXPECT_EQ(ProductionPayout::PaidSeconds(now, old), seconds) << old;
  }
}

TEST(ProductionPayout, AmountsAreCappedAtTheLargest32BitValueNeverWrapped) {
  struct Case {
    std::int64_t perSecond;
    std::int64_t seconds;
    std::int32_t amount;
  };
  const Case cases[] = {
      {0, 600, 0},
      {7, 1, 7},
      {12 * 32'000, 600, 230'400'000},  // a full board of the top level, capped time
      {Max, 1, Max},
      {Max, 600, Max},
      {std::int64_t{12} * Max, 600, Max},  // twelve slots of the largest production
      {std::numeric_limits<std::int64_t>::max(), 600, Max},
      {-5, 600, 0},
      {5, -3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProductionPayout::Amount(c.perSecond, c.seconds), c.amount) << c.perSecond << " x " << c.seconds;
  }
}

}  // namespace
}  // namespace Vorn::Testing::Merge
