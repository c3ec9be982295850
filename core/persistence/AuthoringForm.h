#pragma once
// The authoring form of graphs in scene and template files, for people who write them by
// hand: a scene object's actions as a list of {"type", "name", "fields"} without the
// entity's plumbing, action types by their short name, an action's stored data as a
// nested JSON object rather than escaped text, nodes (actions and component nodes) with an
// authoring "name", connections written as "NodeName.PortName" rather than node and port
// identifiers, and interface fields of components holding their reference directly.
// Reading a file turns it into the stored form before the scene loader sees it; the
// loader's document hook is how.

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/LoadIssue.h"
#include "engine/scene/SourceMap.h"
#include "engine/scene/Suggestions.h"

namespace Vorn::Core::Persistence {

class AuthoringForm {
 public:
  // The scene loader's hook owner name.
  static constexpr std::string_view HookName = "Vorn.Core.Persistence.AuthoringForm";

  // Converts every scene object of a scene ("objects") or template ("root") document in
  // place. Objects written wholly in the stored form are left exactly as they are. What
  // cannot be converted is reported in `issues` (file, JSON path, the unknown name and a
  // suggestion) and dropped: a connection to no node or port, a second node of one name.
  // What moves (actions into the entity, interface fields into its tables) is recorded in
  // `sources`.
  static void Convert(Engine::Json::Value& document, std::string_view file, std::vector<Engine::LoadIssue>& issues,
                      Engine::SourceMap& sources);
  static void Convert(Engine::Json::Value& document, std::string_view file, std::vector<Engine::LoadIssue>& issues);
  // Converts one scene object entry (and its children) at `path`.
  static void ConvertObject(Engine::Json::Value& object, std::string_view file, const std::string& path,
                            std::vector<Engine::LoadIssue>& issues, Engine::SourceMap& sources);

  // Makes the scene loader convert every file it reads.
  static void Install();
};

using Engine::ClosestNames;

}  // namespace Vorn::Core::Persistence
