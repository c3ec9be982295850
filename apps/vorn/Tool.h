#pragma once
// The `vorn` content tool's commands, as functions so tests can call them: check files
// without running them, write them in one canonical form, list the registered node types,
// and run a scene, headless or in a window. main.cpp only parses the command line.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadIssue.h"

namespace Vorn::Tool {

// Registers the engine's and the core's types (and installs the authoring form), once.
void RegisterTypes();

// The content folder a file belongs to: the nearest enclosing folder named "content",
// else the file's own folder.
std::filesystem::path ContentRootOf(const std::filesystem::path& file);
// The content folder of a folder given to check: itself or the nearest folder around it
// named "content", else the folder itself (a copy of the content kept anywhere).
std::filesystem::path ContentRootOfFolder(const std::filesystem::path& folder);

// Whether the name is that of a scene, template, data asset or controller file.
bool IsContentFileName(std::string_view name);

// The files named, with a folder standing for every .json file below it, in name order.
// With `irregular`, the .json entries below it that are no regular file (a FIFO, a link to
// nothing, a folder bearing a content file's name) are listed too, so that checking them
// says what they are; nothing else opens them.
std::vector<std::string> ExpandFiles(const std::vector<std::string>& paths, bool irregular = false);

struct Finding {
  Engine::LoadIssue issue;
  bool error = true;
  // "file:path: message", with "warning: " before the message of a warning.
  std::string Text() const;
};

// Everything loading and wiring the file would complain about, found without bringing
// anything to life: unreadable or unknown entries, unknown types with a suggestion, bad
// settings, connections that reach no node or port or an input port that runs nothing,
// injections that would fail, event-list calls naming no target or method.
std::vector<Finding> CheckFile(const std::filesystem::path& file, const std::filesystem::path& contentRoot = {});
// Checks the files and folders named and prints every finding; 1 when any is an error,
// else 0. Without `contentRoot`, a folder is checked against its own content root
// (ContentRootOfFolder) and a file against ContentRootOf.
int Check(const std::vector<std::string>& paths, const std::string& contentRoot, std::ostream& out);

// The canonical text of a scene, template or data asset file: members in the stored order
// (fields in their type's order, unknown members after, as written), action data as
// nested objects, two-space indentation, a final newline. Throws Engine::LoadError for
// text that is not a JSON object.
std::string Canonical(std::string_view text, std::string_view file);
// Rewrites the files (with `checkOnly`, only reports those that would change, and returns
// 1 if any would). Files that cannot be read or parsed are reported and left alone (1).
int Format(const std::vector<std::string>& files, bool checkOnly, std::ostream& out);

// The node types: group, ports, injected references, settings and defaults.
void Types(std::ostream& out, bool json);

struct RunOptions {
  std::string scene;
  double seconds = 5;
  std::uint64_t seed = 0;
  std::string dataDir;
  std::string contentRoot = "content";
  float frameTime = 1.0f / 60.0f;
  // Whether `seconds` was given; in a window the run otherwise lasts until it is closed.
  bool secondsGiven = false;
  // In a window of this size (pixels); where no window can open, the run goes on headless.
  bool window = false;
  int width = 540;
  int height = 960;
  // With a window: the frame that reaches `at` seconds of game time, as a PNG; the run
  // then ends. Fixed steps, so the same scene and seed give the same picture.
  std::string screenshot;
  double at = 0;
  bool sound = true;
  // The simulated ad network's settings file, and "key=value" overrides after it.
  std::string adNetworkFile;
  std::vector<std::string> adNetworkOverrides;
};
// Parses "WxH" (both 64 to 8192); false when it is not that.
bool ParseSize(std::string_view text, int& width, int& height);
// Loads the scene from the content folder and steps it; the log goes to `out`. 1 when the
// scene cannot be loaded, the store cannot be saved, a screenshot asked for was not
// written, or the ad network's settings file cannot be used.
int Run(const RunOptions& options, std::ostream& out);

}  // namespace Vorn::Tool
