#pragma once
// Fresh random identifiers in their 36-character text form (8-4-4-4-12 lower-case hex).
// Independent of the seeded shared generator: identifiers must stay unique even when
// two runs replay the same seed.

#include <string>
#include <string_view>

namespace Vorn::Engine::Guid {

std::string NewText();
bool IsWellFormed(std::string_view text);

}  // namespace Vorn::Engine::Guid
