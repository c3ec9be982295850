/*
 * Ranks candidate names by edit distance and words the outcome as the tail of a message.
 * ClosestNames drops candidates beyond a limit that grows with the name's length; Hint takes its
 * single best, or else lists the candidates.
 */
#include "engine/scene/Suggestions.h"

#include <algorithm>
#include <cctype>

namespace Vorn::Engine {

namespace {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Only one row of the distance table is kept: before pass i, row[j] is the cost of turning the
  // first i - 1 characters of a into the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t max) {
  std::vector<std::pair<std::size_t, std::string>> scored;
  // Names far longer than any candidate are no typo of one; measuring them would cost
  // their length times every candidate's.
  const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  for (const auto& c : candidates) {
    // The distance is at least the difference in length, so this spares the table: a name of 12
    // characters has limit 4, and a candidate of 17 is skipped.
    const std::size_t apart = c.size() > name.size() ? c.size() - name.size() : name.size() - c.size();
    if (apart > limit) continue;
    const std::size_t d = EditDistance(name, c);
    if (d <= limit) scored.emplace_back(d, c);
  }
  // Stable, so equally distant names keep the candidates' order.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < scored.size() && i < max; ++i) out.push_back(scored[i].second);
  return out;
}

std::string Hint(std::string_view name, const std::vector<std::string>& candidates, std::string_view what) {
  const auto close = ClosestNames(name, candidates);
  if (!close.empty()) return "; did you mean " + close.front() + "?";
  if (what.empty() || candidates.empty()) return {};
  std::string list;
  for (const auto& c : candidates) list += (list.empty() ? "" : ", ") + c;
  return "; " + std::string(what) + ": " + list;
}

}  // namespace Vorn::Engine
