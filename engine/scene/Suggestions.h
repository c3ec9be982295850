#pragma once
// "Did you mean" for names authors type: members of a file's entries, node and port
// names, children and components picked by name. Type names have the registry's own
// Suggest, which also knows short names.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Engine {

// The names in `candidates` closest to `name` (a small edit distance, case ignored), best first.
std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t max = 1);

// "; did you mean X?" when a candidate is close, else "; <what>: a, b, c" (or nothing when
// `what` is empty or there are no candidates).
std::string Hint(std::string_view name, const std::vector<std::string>& candidates, std::string_view what = {});

}  // namespace Vorn::Engine
