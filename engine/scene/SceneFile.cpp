/*
 * Turns scene and template text into inert object hierarchies. Text is parsed and checked, then
 * its instances are expanded and the document hooks run, and only then does ReadEntries build
 * objects, read their fields and send after-load. A document that is wrong as a whole throws
 * LoadError, while a problem in a single entry becomes an issue and reading goes on. One SourceMap
 * follows the document through all rewriting stages, so that issues can point at the places as
 * written. The hooks are shared by the whole process.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <map>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/Expansion.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneReader.h"

namespace Vorn::Engine {

using Detail::KindOf;
using Detail::SceneReader;

namespace {

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// The map is built on first use, so a hook can be installed from another file's static
// initialization. Its key order is what makes hooks run by owner name.
std::map<std::string, DocumentHook>& DocumentHooks() {
  static std::map<std::string, DocumentHook> hooks;
  return hooks;
}

// Each check relies on the one before: members are looked up only once the root is known to be an
// object. A JsonError from the parser leaves here as a LoadError, which is the type that callers
// of the readers catch.
Json::Value ParseChecked(std::string_view text, std::string_view file, const Json::Limits& limits,
                         std::string_view format) {
  Json::Value root;
  try {
    root = Json::Parse(text, limits);
  } catch (const Json::JsonError& e) {
    throw LoadError({std::string(file), "$", e.what()});
  }
  if (!root.is_object()) throw LoadError({std::string(file), "$", "expected a JSON object, found " + KindOf(root)});
  auto it = root.find("format");
  if (it == root.end() || !it->is_string() || it->get<std::string>() != format) {
    throw LoadError({std::string(file), "$.format",
                     "expected \"" + std::string(format) + "\"" +
                         (it == root.end() ? std::string(", the member is missing") : ", found " + Json::Dump(*it))});
  }
  auto version = root.find("version");
  // A missing version is accepted. One that is present must be an integer from 1 to
  // SceneFile::Version, so with Version at 1 both 0 and 2 are refused.
  if (version != root.end() && (!version->is_number_integer() || version->get<std::int64_t>() < 1 ||
                                version->get<std::int64_t>() > SceneFile::Version)) {
    throw LoadError(
        {std::string(file), "$.version",
         "this engine reads version " + std::to_string(SceneFile::Version) + ", found " + Json::Dump(*version)});
  }
  return root;
}

// Reports the top-level members that a file of `format` does not have, once the hooks wrote
// it in the stored form.
void TopLevelMembers(const Json::Value& root, std::string_view file, std::string_view format,
                     std::vector<LoadIssue>& issues) {
  static const std::vector<std::string> sceneMembers{"format", "version", "name", "objects"};
  static const std::vector<std::string> templateMembers{"format", "version", "root"};
  // Any format other than the scene format is checked against the template members.
  const auto& names = format == SceneFile::SceneFormat ? sceneMembers : templateMembers;
  for (const auto& [key, value] : root.items()) {
    if (std::find(names.begin(), names.end(), key) != names.end()) continue;
    std::string message =
        Quoted(key) + " is not a member of a " + (format == SceneFile::SceneFormat ? "scene" : "template") + " file";
    const auto hints = Reflection::ClosestNames(key, names);
    if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
    issues.push_back({std::string(file), "$." + key, message + "; it is ignored"});
    Log::Error(issues.back().Text());
  }
}

// A parsed file as the reader takes it: its instances written out, the hooks applied.
void Prepare(Json::Value& root, std::string_view file, std::string_view format, const SceneReadOptions& options,
             std::vector<LoadIssue>& issues, SourceMap& sources) {
  // Expand only collects its issues, so those added from this index on are logged here. The hooks'
  // issues and the unknown members are logged where they are found; logging the whole list at the
  // end would print them twice.
  const std::size_t before = issues.size();
  Expansion::Expand(root, file, options.assets, issues, sources);
  for (std::size_t i = before; i < issues.size(); ++i) Log::Error(issues[i].Text());
  sources.BeginLayer();
  SceneFile::ApplyDocumentHooks(root, file, issues, sources);
  TopLevelMembers(root, file, format, issues);
}
}  // namespace

namespace Detail {

Json::Value ParseFile(std::string_view text, std::string_view file, const SceneReadOptions& options,
                      std::string_view format, std::vector<LoadIssue>& issues, SourceMap& sources) {
  Json::Value root = SceneFile::Parse(text, file, options.limits, format);
  Prepare(root, file, format, options, issues, sources);
  return root;
}

// Puts the issues of the earlier stage in front, so the list follows the order of discovery. The
// strings are moved out of `first`, so this must come after the reader was given the same list as
// its known issues.
void Prepend(std::vector<LoadIssue>& first, std::vector<LoadIssue>& issues) {
  if (first.empty()) return;
  issues.insert(issues.begin(), std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
}

}  // namespace Detail

namespace {

// Works in passes over all entries, not entry by entry. The values are pointers into the caller's
// document, which must stay alive and unchanged during the call.
LoadedObjects ReadEntries(const std::vector<std::pair<const Json::Value*, std::string>>& entries, std::string_view file,
                          const SceneReadOptions& options, const std::vector<LoadIssue>& known = {},
                          std::shared_ptr<const SourceMap> sources = nullptr) {
  LoadedObjects loaded;
  loaded.sources = std::move(sources);
  SceneReader reader(file, options, loaded.issues);
  reader.SetSources(loaded.sources.get());
  // Has to come before any reading, so that a problem the hooks already reported is not listed
  // again when the reader meets it.
  reader.Known(known);
  for (const auto& [value, path] : entries) {
    if (auto root = reader.ReadObject(*value, path)) {
      // Forms that accept instance ids are copies made in memory, so their roots are not marked as
      // coming from a file.
      if (!options.acceptInstanceIDs) root->SetSourceFile(std::string(file));
      loaded.roots.push_back(std::move(root));
    }
  }
  // Fields wait until every root is built, because a field in the first root may refer to an
  // object in the last. After-load waits in turn for all fields, so a component notified there
  // finds the other hierarchies filled in too.
  reader.ReadFields();
  for (auto& root : loaded.roots) reader.AfterLoad(*root);
  // Comes after the after-load calls, since components can still report issues during them and
  // those belong in the final counts.
  reader.Finish();
  loaded.componentPaths = reader.TakePaths();
  return loaded;
}

LoadedObjects ReadArray(const Json::Value& objects, std::string_view file, const std::string& path,
                        const SceneReadOptions& options, const std::vector<LoadIssue>& known,
                        std::shared_ptr<const SourceMap> sources = nullptr) {
  // A wrong type here is an issue and not a LoadError: the caller gets no roots, one logged issue
  // and a null `sources`.
  if (!objects.is_array()) {
    LoadedObjects loaded;
    LoadIssue issue{std::string(file), path, "expected an array of scene objects, found " + KindOf(objects)};
    Log::Error(issue.Text());
    loaded.issues.push_back(std::move(issue));
    return loaded;
  }
  std::vector<std::pair<const Json::Value*, std::string>> entries;
  // The index becomes part of the path, so the third entry of $.objects is reported as
  // $.objects[2].
  for (std::size_t i = 0; i < objects.size(); ++i)
    entries.emplace_back(&objects[i], path + "[" + std::to_string(i) + "]");
  return ReadEntries(entries, file, options, known, std::move(sources));
}

}  // namespace

// Takes the array as it stands: no format check, no expansion and no hooks, and the result carries
// no source map.
LoadedObjects SceneFile::ReadObjects(const Json::Value& objects, std::string_view file, const std::string& path,
                                     const SceneReadOptions& options) {
  return ReadArray(objects, file, path, options, {});
}

Json::Value SceneFile::Parse(std::string_view text, std::string_view file, const Json::Limits& limits,
                             std::string_view format) {
  return ParseChecked(text, file, limits, format);
}

// An owner has at most one hook, and a second call replaces the first. A hook must not remove
// itself while it runs, because ApplyDocumentHooks is still walking this map.
void SceneFile::SetDocumentHook(const std::string& owner, DocumentHook hook) {
  if (hook) {
    DocumentHooks()[owner] = std::move(hook);
  } else {
    DocumentHooks().erase(owner);
  }
}

// The map is dropped on return. Issues are still translated through the moves of earlier hooks,
// but the caller cannot translate paths of its own afterwards.
void SceneFile::ApplyDocumentHooks(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues) {
  SourceMap sources;
  ApplyDocumentHooks(document, file, issues, sources);
}

void SceneFile::ApplyDocumentHooks(Json::Value& document, std::string_view file, std::vector<LoadIssue>& issues,
                                   SourceMap& sources) {
  for (const auto& [owner, hook] : DocumentHooks()) {
    const std::size_t before = issues.size();
    // A hook reports at paths of the document it was given, before its own moves.
    const SourceMap given = sources;
    hook(document, file, issues, sources);
    sources.BeginLayer();
    // Only this hook's issues are translated. If 2 were there before and 5 are there now, entries
    // 2 to 4 are handled; the first two already had their turn, and a second translation could
    // shift them to a wrong place.
    for (std::size_t i = before; i < issues.size(); ++i) {
      given.Translate(issues[i]);
      Log::Error(issues[i].Text());
    }
  }
}

// The root stays alive until the end because the reader works on pointers into it. A missing
// "objects" member throws, while one of the wrong type gives a scene without roots and an issue.
LoadedObjects SceneFile::ReadScene(std::string_view text, std::string_view file, const SceneReadOptions& options) {
  std::vector<LoadIssue> hookIssues;
  auto sources = std::make_shared<SourceMap>();
  const Json::Value root = Detail::ParseFile(text, file, options, SceneFormat, hookIssues, *sources);
  std::string name;
  if (auto it = root.find("name"); it != root.end() && it->is_string()) name = it->get<std::string>();
  auto objects = root.find("objects");
  if (objects == root.end()) throw LoadError({std::string(file), "$.objects", "the member is missing"});
  LoadedObjects loaded = ReadArray(*objects, file, "$.objects", options, hookIssues, sources);
  Detail::Prepend(hookIssues, loaded.issues);
  loaded.name = std::move(name);
  // A name of the wrong type does not stop the load: the name stays empty, and the issue goes to
  // the end of the list, after those of the objects.
  if (auto it = root.find("name"); it != root.end() && !it->is_string()) {
    LoadIssue issue{std::string(file), "$.name", "expected a string, found " + KindOf(*it)};
    Log::Error(issue.Text());
    loaded.issues.push_back(std::move(issue));
  }
  return loaded;
}

namespace {

// Both forms of ReadTemplate end here. The root is checked again although the text form did so
// before, because the hooks ran in between and may have replaced it. A root that cannot be built
// throws, so a normal return holds exactly one.
LoadedObjects ReadTemplateDocument(const Json::Value& root, std::string_view file, const SceneReadOptions& options,
                                   std::vector<LoadIssue>& hookIssues, std::shared_ptr<const SourceMap> sources) {
  auto object = root.find("root");
  if (object == root.end()) throw LoadError({std::string(file), "$.root", "the member is missing"});
  if (!object->is_object())
    throw LoadError({std::string(file), "$.root", "expected a scene object, found " + KindOf(*object)});
  LoadedObjects loaded = ReadEntries({{&*object, "$.root"}}, file, options, hookIssues, std::move(sources));
  if (loaded.roots.empty()) throw LoadError({std::string(file), "$.root", "the template's root could not be read"});
  Detail::Prepend(hookIssues, loaded.issues);
  return loaded;
}

}  // namespace

LoadedObjects SceneFile::ReadTemplate(std::string_view text, std::string_view file, const SceneReadOptions& options) {
  std::vector<LoadIssue> hookIssues;
  auto sources = std::make_shared<SourceMap>();
  Json::Value root = Parse(text, file, options.limits, TemplateFormat);
  // Checked before expansion, so that a root missing or mistyped in the written text throws. A
  // null found after Prepare can then be taken as the variant case below. The iterator is not used
  // past Prepare, which may rewrite the document.
  auto object = root.find("root");
  if (object == root.end()) throw LoadError({std::string(file), "$.root", "the member is missing"});
  if (!object->is_object())
    throw LoadError({std::string(file), "$.root", "expected a scene object, found " + KindOf(*object)});
  Prepare(root, file, TemplateFormat, options, hookIssues, *sources);
  // A variant whose base cannot be placed has no root; the issues say why.
  if (root["root"].is_null()) {
    LoadedObjects loaded;
    loaded.issues = std::move(hookIssues);
    loaded.sources = std::move(sources);
    return loaded;
  }
  return ReadTemplateDocument(root, file, options, hookIssues, sources);
}

// Wraps the root in a format and version again, so that hooks see the same kind of document as
// when reading text. The source map is copied because the hooks add their moves to it and the
// expanded template must stay as it is.
LoadedObjects SceneFile::ReadTemplate(const ExpandedTemplate& expanded, const SceneReadOptions& options) {
  if (expanded.failed || !expanded.root.is_object()) {
    throw LoadError({expanded.file, "$.root", "the template's root could not be written out"});
  }
  std::vector<LoadIssue> hookIssues;
  auto sources = std::make_shared<SourceMap>(expanded.sources ? *expanded.sources : SourceMap());
  Json::Value root = Json::Value::object();
  root["format"] = TemplateFormat;
  root["version"] = Version;
  root["root"] = expanded.root;
  sources->BeginLayer();
  ApplyDocumentHooks(root, expanded.file, hookIssues, *sources);
  return ReadTemplateDocument(root, expanded.file, options, hookIssues, sources);
}

// Reading ends before the scene is created, so a LoadError leaves the application without a
// half-made scene. An empty name falls back to the file's. `issues` is overwritten, not appended
// to, and only after the roots have come to life.
Scene& SceneFile::LoadScene(Application& app, std::string_view text, std::string_view file,
                            const SceneReadOptions& options, std::vector<LoadIssue>* issues) {
  LoadedObjects loaded = ReadScene(text, file, options);
  Scene& scene = app.CreateScene(loaded.name.empty() ? std::string(file) : loaded.name);
  for (auto& root : loaded.roots) scene.Add(std::move(root));
  if (issues) *issues = std::move(loaded.issues);
  return scene;
}

}  // namespace Vorn::Engine
