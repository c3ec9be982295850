/*
 * Produces GUID texts through Identifier and checks their form separately; the check ignores the
 * version digit, so it accepts texts that Identifier keeps as plain text.
 */
#include "engine/runtime/Guid.h"

#include "engine/runtime/Identifier.h"

namespace Vorn::Engine::Guid {

std::string NewText() {
  return Identifier::New().Text();
}

bool IsWellFormed(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace Vorn::Engine::Guid
