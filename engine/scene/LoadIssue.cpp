/*
 * Joins file, path and message with ": ", skipping the separator after empty parts.
 */
#include "engine/scene/LoadIssue.h"

namespace Vorn::Engine {

std::string LoadIssue::Text() const {
  std::string text = file;
  if (!path.empty()) text += (text.empty() ? "" : ": ") + path;
  return text + (text.empty() ? "" : ": ") + message;
}

}  // namespace Vorn::Engine
