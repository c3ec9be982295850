#pragma once
// The stored form of scene objects: scene files (several roots), template files (one
// root) and the in-memory form that copies go through. Objects carry their hierarchy,
// transform, active flag, name, tag and layer; components their type by full registered
// name and their stored fields through the registry. References between objects and
// components of the same form use file-local ids; data assets and templates are named
// through the content (SceneContent: the asset database in a game). The format is
// described in docs/scene-format.md.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/LoadIssue.h"
#include "engine/scene/SourceMap.h"

namespace Vorn::Engine {

class Application;
class SceneContent;
class Scene;
class SceneObject;
struct ExpandedTemplate;

struct SceneWriteOptions {
  // Names the data assets and templates that fields refer to. Without it, or for an
  // object it does not own, a reference that leaves the written hierarchy is stored as
  // empty, with a warning.
  const SceneContent* assets = nullptr;
  // For in-memory forms only (copies): references that leave the hierarchy are kept by
  // run-time instance id, so a copy points at the same outside objects as its source.
  bool keepOutsideReferences = false;
  // What the written text must be readable under; writing refuses a text beyond them. The
  // engine's one set by default (Json::Limits).
  Json::Limits limits;
};

struct SceneReadOptions {
  // Resolves {"asset": name} and {"template": name}.
  SceneContent* assets = nullptr;
  // Accepts {"instanceID": n}; only forms written in this run with keepOutsideReferences.
  bool acceptInstanceIDs = false;
  Json::Limits limits;
};

// Inert hierarchies read from a stored form, after-load notifications already sent.
struct LoadedObjects {
  std::string name;
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::vector<LoadIssue> issues;
  // Where the entries of the file as read were written (instances, the short form), for
  // tools that report on what was read; issues above already point there.
  std::shared_ptr<const SourceMap> sources;
  // The JSON path of each component's entry, for tools that report on what was read.
  LoadScope::Paths componentPaths;
};

// Rewrites a parsed scene or template file before it is read: the way a layer above lets
// files be written in a form of its own (the graph layer's authoring form). Hooks run after
// the file's instances are written out. A hook reports what it cannot convert in `issues`,
// with the file and the JSON path of the document it was given, and leaves the rest; what
// it moves it records in `sources`, so later problems are reported where they were written.
using DocumentHook = std::function<void(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues,
                                        SourceMap& sources)>;

class SceneReading;

class SceneFile {
 public:
  static constexpr int Version = 1;
  static constexpr std::string_view SceneFormat = "vorn.scene";
  static constexpr std::string_view TemplateFormat = "vorn.template";

  // The stored form of the hierarchies, as a JSON array of objects. Sends before-store to
  // every component first, so entities write their current actions.
  static Json::Value WriteObjects(const std::vector<SceneObject*>& roots, const SceneWriteOptions& options = {});
  // Throw JsonError, writing nothing, when the text would be beyond options.limits.
  static std::string WriteScene(Scene& scene, const SceneWriteOptions& options = {});
  static std::string WriteTemplate(SceneObject& root, const SceneWriteOptions& options = {});

  // Builds inert objects from a JSON array of stored objects, then sends after-load to
  // every component. A bad entry is reported in `issues` (and the log) with the file and
  // JSON path, and skipped; everything else loads.
  static LoadedObjects ReadObjects(const Json::Value& objects, std::string_view file, const std::string& path,
                                   const SceneReadOptions& options = {});
  // Throws LoadError when the text is not a scene (or template) file at all.
  static LoadedObjects ReadScene(std::string_view text, std::string_view file, const SceneReadOptions& options = {});
  // Exactly one root; none, with the issues saying why, when it is a variant whose base
  // cannot be placed.
  static LoadedObjects ReadTemplate(std::string_view text, std::string_view file, const SceneReadOptions& options = {});
  // A template whose instances are written out already (the asset database's).
  static LoadedObjects ReadTemplate(const ExpandedTemplate& expanded, const SceneReadOptions& options = {});

  // Parses a scene or template file of `format` and checks its format and version; the
  // instances and hooks are not applied. Throws LoadError when it is not such a file.
  static Json::Value Parse(std::string_view text, std::string_view file, const Json::Limits& limits,
                           std::string_view format);

  // Installs (or, with an empty hook, removes) the hook of `owner`. Hooks run in the order
  // of their owners' names on every scene and template file read from text.
  static void SetDocumentHook(const std::string& owner, DocumentHook hook);
  // Runs the hooks on a parsed file, as reading does; for tools that look at files.
  static void ApplyDocumentHooks(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues);
  static void ApplyDocumentHooks(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues,
                                 SourceMap& sources);

  // Reads a scene file into a new scene of `app` and brings its roots to life: every
  // component's creation step (entities wire there) before the enables of its hierarchy.
  static Scene& LoadScene(Application& app, std::string_view text, std::string_view file,
                          const SceneReadOptions& options = {}, std::vector<LoadIssue>* issues = nullptr);
};

// A scene file read a piece at a time, so that loading can be spread over frames: first
// the text is parsed, then root hierarchies are built, then fields are read (references
// resolve), then the after-load notifications go out (entities rebuild their actions).
// Each piece of work is one unit: the parse, each scene object built, each component's
// fields, each scene object notified. Nothing comes to life here.
class SceneReading {
 public:
  SceneReading(std::string text, std::string file, SceneReadOptions options = {});
  ~SceneReading();
  SceneReading(const SceneReading&) = delete;
  SceneReading& operator=(const SceneReading&) = delete;

  // Does at least one unit and goes on while fewer than `budget` units were done in this
  // call (a root hierarchy is built whole). Returns true once everything is read. Throws
  // LoadError when the text is not a scene file at all.
  bool Step(std::size_t budget);
  bool Done() const;
  // Units done over all units, 0 to 1; all units are known once the text is parsed.
  float Progress() const;
  const std::string& File() const;
  // The objects read, once Done().
  LoadedObjects Take();

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace Vorn::Engine
