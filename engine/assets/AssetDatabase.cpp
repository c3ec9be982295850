/*
 * Indexes the content folder's files by name and loads data assets, templates and scenes from them
 * on request. Refresh builds the indices; FindAsset and Template return what is already held in
 * _assets and _templates, which own the objects, or load it. One load can start another through
 * ResolveAsset and ResolveTemplate, so _loading records the chain in progress. A template is first
 * written out by ExpandedTemplateDocument, which caches the document in _expanded, and only then
 * built into objects. Load problems become issues, and names in _failed are not tried again.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Suggestions.h"

namespace Vorn::Engine {

using Reflection::Instance;
using Reflection::Registry;
using Reflection::TypeInfo;

namespace {

// Loads that start other loads (an asset naming a template naming an asset...) nest; a
// chain this long is a mistake in the content, not a design.
constexpr std::size_t MaxNestedLoads = 16;

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the suffix.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What stands at a content file's name when it is not a regular file.
std::string WhatIsAt(const std::filesystem::directory_entry& entry) {
  std::error_code ec;
  // is_symlink looks at the link itself while exists follows it, so both together mean a dangling
  // link. A link to a folder falls through and is described as a folder.
  if (entry.is_symlink(ec) && !entry.exists(ec)) {
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    return "a link to nothing" + (ec ? std::string() : " (" + target.string() + ")");
  }
  if (entry.is_directory(ec)) return "a folder";
  if (entry.is_fifo(ec)) return "a FIFO (named pipe)";
  if (entry.is_socket(ec)) return "a socket";
  if (entry.is_block_file(ec) || entry.is_character_file(ec)) return "a device";
  return "not a regular file";
}

// Reports what is left out of a file once its load ends, however it ends.
class FinishScope {
 public:
  explicit FinishScope(IssueLog& log) : _log(log) {}
  ~FinishScope() { _log.Finish(); }
  FinishScope(const FinishScope&) = delete;
  FinishScope& operator=(const FinishScope&) = delete;

 private:
  IssueLog& _log;
};

// Keeps a key on the list of running loads and removes it on every way out, exceptions included.
// Scopes nest, so the last element is the scope's own key when it ends. The "asset:" or
// "template:" prefix keeps an asset and a template of the same name apart.
class LoadingScope {
 public:
  LoadingScope(std::vector<std::string>& loading, std::string key) : _loading(loading) {
    _loading.push_back(std::move(key));
  }
  ~LoadingScope() { _loading.pop_back(); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  std::vector<std::string>& _loading;
};

}  // namespace

AssetDatabase::AssetDatabase() = default;

AssetDatabase::AssetDatabase(std::filesystem::path contentRoot) : _root(std::move(contentRoot)) {
  Refresh();
}

AssetDatabase::~AssetDatabase() {
  // Templates may refer to assets and to each other only weakly; order does not matter.
  _templates.clear();
  _assets.clear();
}

void AssetDatabase::Report(LoadIssue issue) {
  _log.Report(std::move(issue));
}

// Rebuilds what is known about the files. Loaded objects and texts given to LoadTemplate stay, but
// the expanded documents go, as they may have been made from files that have changed since.
void AssetDatabase::Refresh() {
  _assetFiles.clear();
  _templateFiles.clear();
  _sceneFiles.clear();
  _expanded.clear();
  _unusable.clear();
  // Without a content folder the indices stay empty; LoadAsset and LoadTemplate with given text,
  // and Add, do not need them.
  if (_root.empty()) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(_root, ec)) {
    Report({_root.string(), "", "the content folder does not exist"});
    return;
  }
  std::vector<std::filesystem::path> files;
  std::vector<std::pair<std::filesystem::path, std::string>> unusable;
  for (auto it = std::filesystem::recursive_directory_iterator(_root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    // A separate error code per entry keeps one unreadable entry from ending the walk, whose
    // condition tests `ec`.
    std::error_code entryError;
    if (it->is_regular_file(entryError)) {
      files.push_back(it->path());
      continue;
    }
    // Reached by whatever is not a regular file, ordinary folders included. Only names with a
    // content suffix are worth a report, since someone may expect to load them.
    const std::string fileName = it->path().filename().string();
    if (EndsWith(fileName, AssetSuffix) || EndsWith(fileName, TemplateSuffix) || EndsWith(fileName, SceneSuffix)) {
      unusable.emplace_back(it->path(), WhatIsAt(*it));
    }
  }
  // Sorted so that the reports come in the same order whatever order the folder is listed in.
  std::sort(unusable.begin(), unusable.end());
  for (const auto& [path, what] : unusable) {
    const std::string fileName = path.filename().string();
    for (const auto& [suffix, kind] : {std::pair{AssetSuffix, "data asset"}, std::pair{TemplateSuffix, "template"},
                                       std::pair{SceneSuffix, "scene"}}) {
      if (!EndsWith(fileName, suffix)) continue;
      const std::string name = fileName.substr(0, fileName.size() - suffix.size());
      // The key has to be built as Missing builds it, for example "scene:Intro", with the same
      // kind words that FindAsset, Template and LoadScene pass there.
      _unusable.emplace(std::string(kind) + ":" + name, what + " (" + path.string() + ")");
      Report({path.string(), "", "is " + what + ", not a regular file; no " + kind + " is read from it"});
    }
  }
  // Files found before the error are still indexed below.
  if (ec) Report({_root.string(), "", "the content folder could not be read completely: " + ec.message()});
  // The order decides which of two files with the same name is used: emplace keeps the first, so
  // sorting makes that the smaller path on every run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string fileName = path.filename().string();
    // Generic over the index so that the three kinds share one rule for duplicates: the entry
    // already there stays, and the later file is reported with the path of the one in use.
    auto add = [&](auto& index, std::string_view suffix, const char* kind) {
      const std::string name = fileName.substr(0, fileName.size() - suffix.size());
      auto [it, inserted] = index.emplace(name, path);
      if (!inserted) {
        Report({path.string(), "",
                std::string("another ") + kind + " is named '" + name + "' (" + it->second.string() +
                    "); this file is not used"});
      }
    };
    if (EndsWith(fileName, AssetSuffix)) {
      add(_assetFiles, AssetSuffix, "data asset");
    } else if (EndsWith(fileName, TemplateSuffix)) {
      add(_templateFiles, TemplateSuffix, "template");
    } else if (EndsWith(fileName, SceneSuffix)) {
      add(_sceneFiles, SceneSuffix, "scene");
    }
  }
}

// The pointer refers to the map's own entry and is good only until Refresh clears the index.
const std::filesystem::path* AssetDatabase::FileOf(
    const std::map<std::string, std::filesystem::path, std::less<>>& index, std::string_view name) const {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &it->second;
}

// Tells a name with nothing behind it from one where Refresh found a folder, a dangling link or
// the like, so that the message explains why an entry visible in the folder was not used.
std::string AssetDatabase::Missing(std::string_view kind, std::string_view name, std::string_view suffix) const {
  std::string message = "no " + std::string(kind) + " is named '" + std::string(name) + "' (";
  if (auto it = _unusable.find(std::string(kind) + ":" + std::string(name)); it != _unusable.end()) {
    return message + std::string(name) + std::string(suffix) + " is " + it->second + ", not a regular file)";
  }
  return message + "no file " + std::string(name) + std::string(suffix) + " below the content folder)";
}

// Reports its own failures, so callers only have to give up. `text` is written only on success.
bool AssetDatabase::ReadFile(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  // Opening a FIFO would wait for a writer; only regular files are read.
  if (!std::filesystem::is_regular_file(path, ec)) {
    const std::filesystem::directory_entry entry(path, ec);
    Report({path.string(), "", "is " + WhatIsAt(entry) + ", not a regular file; it is not read"});
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    Report({path.string(), "", "cannot be read: " + ec.message()});
    return false;
  }
  // Checked before reading, so an oversized file never gets into memory.
  if (size > limits.maxBytes) {
    Report({path.string(), "",
            "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(limits.maxBytes)});
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Report({path.string(), "", "cannot be opened"});
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// --- data assets ---------------------------------------------------------------------

Object* AssetDatabase::FindAsset(std::string_view name) {
  // Loaded assets come before the failed names, so an asset that is there is found whatever
  // happened to its name earlier.
  if (auto it = _assets.find(name); it != _assets.end()) return it->second.get();
  const std::string key = "asset:" + std::string(name);
  // A failed name gives null without a second report, so an asset referred to in many places does
  // not repeat the same issue. Add takes the mark away.
  if (_failed.count(key)) return nullptr;
  const std::filesystem::path* file = FileOf(_assetFiles, name);
  if (!file) {
    _failed.insert(key);
    Report({_root.string(), "", Missing("data asset", name, AssetSuffix)});
    return nullptr;
  }
  // A copy, because the pointer leads into the index and the load that follows can run further
  // loads through this database.
  const std::filesystem::path path = *file;
  std::string text;
  if (!ReadFile(path, text)) {
    _failed.insert(key);
    return nullptr;
  }
  Object* asset = LoadAsset(name, text, path.string());
  if (!asset) _failed.insert(key);
  return asset;
}

// Null means the text could not give an object at all: a wrong header, an unusable type, a name
// already in use or loads nested too deep. Once the object is made it is returned even if some or
// all of its fields were refused; those keep the values the type starts with.
Object* AssetDatabase::LoadAsset(std::string_view name, std::string_view text, std::string_view file) {
  const std::string fileName(file);
  FinishScope finish(_log);
  // A loaded asset is not replaced here, so pointers to it stay valid; Add is the call that
  // replaces.
  if (_assets.count(name)) {
    Report({fileName, "", "a data asset named '" + std::string(name) + "' is already loaded"});
    return nullptr;
  }
  // This load is not on the list yet, so 16 running loads are allowed and the next one is refused.
  // The limit also ends a chain of assets that would otherwise use up the stack.
  if (_loading.size() >= MaxNestedLoads) {
    Report({fileName, "", "loads nested more than " + std::to_string(MaxNestedLoads) + " deep"});
    return nullptr;
  }
  Json::Value root;
  try {
    root = Json::Parse(text, limits);
  } catch (const Json::JsonError& e) {
    Report({fileName, "$", e.what()});
    return nullptr;
  }
  if (!root.is_object()) {
    Report({fileName, "$", "expected a JSON object"});
    return nullptr;
  }
  auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != AssetFormat) {
    Report({fileName, "$.format", "expected \"" + std::string(AssetFormat) + "\""});
    return nullptr;
  }
  if (auto version = root.find("version");
      version != root.end() &&
      (!version->is_number_integer() || version->get<std::int64_t>() < 1 || version->get<std::int64_t>() > Version)) {
    Report({fileName, "$.version",
            "this engine reads version " + std::to_string(Version) + ", found " + Json::Dump(*version)});
    return nullptr;
  }
  static const std::vector<std::string> members{"format", "version", "type", "fields"};
  // Unknown members are reported but do not stop the load, so a misspelt optional member such as
  // "version" does not go unnoticed.
  for (const auto& [key, value] : root.items()) {
    if (std::find(members.begin(), members.end(), key) != members.end()) continue;
    std::string message = "'" + key + "' is not a member of a data asset file";
    const auto hints = Reflection::ClosestNames(key, members);
    if (!hints.empty()) message += "; did you mean " + hints.front() + "?";
    Report({fileName, "$." + key, message + "; it is ignored"});
  }
  auto typeIt = root.find("type");
  if (typeIt == root.end() || !typeIt->is_string()) {
    Report({fileName, "$.type", "expected the asset's full type name as a string"});
    return nullptr;
  }
  const std::string& typeName = typeIt->get_ref<const std::string&>();
  const Registry& registry = Registry::Global();
  const TypeInfo* objectBase = registry.Find<Object>();
  const TypeInfo* componentBase = registry.Find<Component>();
  const TypeInfo* type = registry.Find(typeName);
  std::string problem;
  // Each test builds on those before it. When no problem is left, both `type` and `objectBase` are
  // non-null, which the Create call below depends on.
  if (!type) {
    problem = "'" + typeName + "' is not a registered type";
    const auto hints = registry.Suggest(typeName);
    if (!hints.empty()) problem += "; did you mean " + hints.front() + "?";
  } else if (!objectBase || !type->IsA(*objectBase)) {
    problem = "'" + typeName + "' is not an engine object type; a data asset derives from Vorn.Engine.Object";
  } else if (componentBase && type->IsA(*componentBase)) {
    problem = "'" + typeName + "' is an engine component; components live in scene and template files";
  } else if (type->Abstract()) {
    problem = "'" + typeName + "' is abstract and cannot be made";
  }
  if (!problem.empty()) {
    Report({fileName, "$.type", problem});
    return nullptr;
  }
  std::unique_ptr<Object> made = type->Create<Object>(*objectBase);
  if (!made) {
    Report({fileName, "$.type", "'" + typeName + "' could not be made"});
    return nullptr;
  }
  made->SetName(std::string(name));
  // Taken before ownership moves into the map; the rest of the function works through this
  // pointer.
  Object* asset = made.get();
  // Registered before its fields are read, so an asset may refer to itself.
  _assets.emplace(std::string(name), std::move(made));
  // Only the reading of fields can start other loads, so the key goes on the list here. An asset
  // that meets its own name gets itself from _assets, while a template in that position is refused
  // by ResolveTemplate.
  LoadingScope scope(_loading, "asset:" + std::string(name));

  auto fields = root.find("fields");
  if (fields == root.end()) return asset;
  if (!fields->is_object()) {
    Report({fileName, "$.fields", "expected an object of fields"});
    return asset;
  }
  Json::ObjectCodec codec;
  // Turns a stored reference into an object, loading it if needed, which can bring control back
  // into LoadAsset. An object with exactly one member is required, so naming both an asset and a
  // template is refused.
  codec.read = [this](const Json::Value& v, const std::string& path) -> Object* {
    if (v.is_null()) return nullptr;
    if (v.is_object() && v.size() == 1) {
      if (auto it = v.find("asset"); it != v.end() && it->is_string())
        return ResolveAsset(it->get<std::string>(), path + ".asset");
      if (auto it = v.find("template"); it != v.end() && it->is_string()) {
        return ResolveTemplate(it->get<std::string>(), path + ".template");
      }
    }
    throw Json::JsonError("expected null, {\"asset\": name} or {\"template\": name}, found " + Json::Dump(v), path);
  };
  Json::Options options;
  options.objects = &codec;
  options.maxDepth = limits.maxDepth;
  // Every refused field and unknown member is reported; the others are read.
  options.problems = [&](const Json::JsonError& e) { Report({fileName, e.Path(), e.Message()}); };
  // dynamic_cast to void* gives the address of the complete object, which is what `type`
  // describes. The Object pointer may differ from it when Object is not the first base.
  const Instance instance(dynamic_cast<void*>(asset), type);
  // Catches what does not go through `options.problems`. The asset is already registered and is
  // still returned, with the fields read so far.
  try {
    Json::Overwrite(instance, *fields, options, "$.fields");
  } catch (const Json::JsonError& e) {
    Report({fileName, e.Path().empty() ? "$.fields" : e.Path(), e.Message()});
  } catch (const std::exception& e) {
    Report({fileName, "$.fields", e.what()});
  }
  // The same checks of settings as components get in scene files.
  for (const auto& problem : Reflection::CheckSettings(instance))
    Report({fileName, "$.fields." + problem.field, problem.message});
  return asset;
}

// Takes ownership, and an asset already held under this name is destroyed. The pointer must not be
// null, as it is dereferenced at once. The asset's own name is changed only if it is empty or
// "Object", so it can differ from the name it is found by.
Object& AssetDatabase::Add(std::string name, std::unique_ptr<Object> asset) {
  Object& ref = *asset;
  if (ref.Name().empty() || ref.Name() == "Object") ref.SetName(name);
  // Has to come before the next line, which moves `name` away.
  _failed.erase("asset:" + name);
  _assets[std::move(name)] = std::move(asset);
  return ref;
}

// Throws JsonError instead of reporting, so a caller gets either a complete text or none.
std::string AssetDatabase::WriteAsset(const Object& asset) const {
  const TypeInfo* type = Registry::Global().Find(std::type_index(typeid(asset)));
  if (!type)
    throw Json::JsonError("the asset's type " + Reflection::TypeNameOf(typeid(asset)) + " is not registered", "$");
  Json::ObjectCodec codec;
  // References are stored by the name this database holds them under. An object it does not hold,
  // such as a child inside a template, has no such name and is written as null with a warning.
  codec.write = [this](const Object* o) -> Json::Value {
    if (!o) return nullptr;
    Json::Value v = Json::Value::object();
    if (auto name = AssetNameOf(o); !name.empty()) {
      v["asset"] = name;
    } else if (auto templateName = TemplateNameOf(o); !templateName.empty()) {
      v["template"] = templateName;
    } else {
      Log::Warning("A reference to " + Json::DescribeObject(*o) +
                   " is neither a data asset nor a template; it is stored as empty");
      return nullptr;
    }
    return v;
  };
  Json::Options options;
  options.objects = &codec;
  Json::Value file = Json::Value::object();
  file["format"] = AssetFormat;
  file["version"] = Version;
  file["type"] = type->FullName();
  file["fields"] = Json::Write(Instance(dynamic_cast<void*>(const_cast<Object*>(&asset)), type), options);
  std::string text = Json::Dump(file, 2) + "\n";
  // A file that this database would refuse to read is not written at all.
  if (const std::string problem = Json::BeyondLimits(file, text.size(), limits); !problem.empty()) {
    throw Json::JsonError(
        "the asset '" + asset.Name() + "' is not written: reading it back would fail (" + problem + ")", "$");
  }
  return text;
}

// --- templates -----------------------------------------------------------------------

Ref<SceneObject> AssetDatabase::Template(std::string_view name) {
  // The database keeps ownership; the Ref only points to the template's root.
  if (auto it = _templates.find(name); it != _templates.end()) return Ref<SceneObject>(it->second.get());
  const std::string key = "template:" + std::string(name);
  if (_failed.count(key)) return {};
  // A template is known if it has been written out before, was given as text or has a file. If
  // none of these holds it is reported as missing here, without starting a build.
  if (!_expanded.count(name) && !_templateTexts.count(name) && !FileOf(_templateFiles, name)) {
    _failed.insert(key);
    Report({_root.string(), "", Missing("template", name, TemplateSuffix)});
    return {};
  }
  SceneObject* root = BuildTemplate(name, _root.string());
  if (!root) _failed.insert(key);
  return Ref<SceneObject>(root);
}

// Text given here takes precedence over a file of the same name, because ExpandedTemplateDocument
// looks in _templateTexts first. A template already built is refused, not replaced.
SceneObject* AssetDatabase::LoadTemplate(std::string_view name, std::string_view text, std::string_view file) {
  if (_templates.count(name)) {
    Report({std::string(file), "", "a template named '" + std::string(name) + "' is already loaded"});
    return nullptr;
  }
  // The text given is the template from now on, also for instances of it.
  if (auto it = _templateTexts.find(name);
      it == _templateTexts.end() || it->second.text != text || it->second.file != file) {
    // The cached expansion belongs to the previous text or file and must go with it. When both are
    // unchanged the cache is kept.
    _templateTexts[std::string(name)] = {std::string(text), std::string(file)};
    _expanded.erase(std::string(name));
    // Templates that could not be written out for want of this one are tried again.
    if (auto waiting = _waiting.find(name); waiting != _waiting.end()) {
      for (const auto& other : waiting->second) _expanded.erase(other);
      _waiting.erase(waiting);
    }
  }
  return BuildTemplate(name, file);
}

// Works in two steps: get the document with its placed templates written out, then build objects
// from it. `file` only says where to report a failure that has no better place.
SceneObject* AssetDatabase::BuildTemplate(std::string_view name, std::string_view file) {
  if (_loading.size() >= MaxNestedLoads) {
    Report({std::string(file), "", "loads nested more than " + std::to_string(MaxNestedLoads) + " deep"});
    return nullptr;
  }
  LoadingScope scope(_loading, "template:" + std::string(name));
  std::string problem;
  // There are two kinds of failure. Null comes with `problem` filled in and is reported here; a
  // result marked failed has had its reason reported when it was made.
  const ExpandedTemplate* expanded = ExpandedTemplateDocument(name, problem);
  if (!expanded) {
    Report({std::string(file), "$", problem});
    return nullptr;
  }
  // Why it could not be written out is reported already.
  if (expanded->failed) return nullptr;
  SceneReadOptions options;
  options.assets = this;
  options.limits = limits;
  try {
    LoadedObjects loaded = SceneFile::ReadTemplate(*expanded, options);
    for (auto& issue : loaded.issues) _issues.push_back(std::move(issue));
    // Taken before the owning pointer moves into the map on the next line. The template is in
    // _templates only from then on; while it is being read, _loading is the only sign of it.
    SceneObject* root = loaded.roots.front().get();
    _templates.emplace(std::string(name), std::move(loaded.roots.front()));
    return root;
  } catch (const LoadError& e) {
    Report(e.Issue());
    return nullptr;
  }
}

// Returns the cached document or makes it. Null means a cycle, too much nesting or an unknown
// name; these are not cached, since they depend on who asks or may change when a text is given.
const ExpandedTemplate* AssetDatabase::ExpandedTemplateDocument(std::string_view name, std::string& problem) {
  if (auto it = _expanded.find(name); it != _expanded.end()) return it->second.get();
  // _expanding lists the templates being written out, outermost first. With A, B and C in progress
  // and B asked for again, the chain starts at B and reads "B -> C -> B", leaving out A, which is
  // not part of the cycle.
  if (auto it = std::find(_expanding.begin(), _expanding.end(), name); it != _expanding.end()) {
    std::string chain;
    for (; it != _expanding.end(); ++it) chain += *it + " -> ";
    problem = "the template '" + std::string(name) + "' comes back to itself: " + chain + std::string(name);
    return nullptr;
  }
  if (_expanding.size() >= MaxNestedLoads) {
    problem = "templates are placed in one another more than " + std::to_string(MaxNestedLoads) + " deep";
    return nullptr;
  }
  std::string text;
  std::string file;
  if (auto given = _templateTexts.find(name); given != _templateTexts.end()) {
    text = given->second.text;
    file = given->second.file;
  } else if (const std::filesystem::path* path = FileOf(_templateFiles, name)) {
    file = path->string();
    if (!ReadFile(*path, text)) {
      // The failure is cached as well, so the file is not read and reported again for every
      // template that places it.
      auto failed = std::make_unique<ExpandedTemplate>();
      failed->file = file;
      failed->failed = true;
      return _expanded.emplace(std::string(name), std::move(failed)).first->second.get();
    }
  } else {
    std::vector<std::string> names;
    for (const auto& [known, path] : _templateFiles) names.push_back(known);
    for (const auto& [known, given] : _templateTexts) names.push_back(known);
    problem = "no template is named '" + std::string(name) + "'" + Hint(name, names);
    // The templates being written out now lack this one. They are noted so that LoadTemplate can
    // drop their cached expansions if the name is given later.
    for (const auto& expanding : _expanding) _waiting[std::string(name)].insert(expanding);
    return nullptr;
  }

  auto expanded = std::make_unique<ExpandedTemplate>();
  expanded->file = file;
  auto sources = std::make_shared<SourceMap>();
  try {
    Json::Value document = SceneFile::Parse(text, file, limits, SceneFile::TemplateFormat);
    auto root = document.find("root");
    if (root == document.end() || !root->is_object()) {
      throw LoadError({file, "$.root", root == document.end() ? "the member is missing" : "expected a scene object"});
    }
    std::vector<LoadIssue> issues;
    _expanding.emplace_back(name);
    ExpansionResult result = Expansion::Expand(document, file, this, issues, *sources);
    _expanding.pop_back();
    for (auto& issue : issues) Report(std::move(issue));
    // Worked out before the next line moves the root out of the document, after which the test
    // would look at an emptied value.
    expanded->failed = result.rootFailed || !document["root"].is_object();
    expanded->root = std::move(document["root"]);
    expanded->ids = std::move(result.ids);
    expanded->objects = result.objects;
  } catch (const LoadError& e) {
    Report(e.Issue());
    // The reason is reported already; the mark makes BuildTemplate give up without a second issue.
    expanded->failed = true;
  }
  expanded->sources = std::move(sources);
  // The map holds unique_ptrs, so the returned pointer stays valid while other entries are added,
  // until Refresh or LoadTemplate removes this one.
  return _expanded.emplace(std::string(name), std::move(expanded)).first->second.get();
}

// --- scenes --------------------------------------------------------------------------

Scene* AssetDatabase::LoadScene(Application& app, std::string_view name) {
  // Scenes are not cached: each call reads the file again, and a missing scene is reported each
  // time.
  const std::filesystem::path* file = FileOf(_sceneFiles, name);
  if (!file) {
    Report({_root.string(), "", Missing("scene", name, SceneSuffix)});
    return nullptr;
  }
  const std::filesystem::path path = *file;
  std::string text;
  if (!ReadFile(path, text)) return nullptr;
  SceneReadOptions options;
  options.assets = this;
  options.limits = limits;
  try {
    std::vector<LoadIssue> issues;
    Scene& scene = SceneFile::LoadScene(app, text, path.string(), options, &issues);
    for (auto& issue : issues) _issues.push_back(std::move(issue));
    return &scene;
  } catch (const LoadError& e) {
    Report(e.Issue());
    return nullptr;
  }
}

// `file` is set as soon as the name is known, even if reading then fails; `text` is only set when
// true is returned.
bool AssetDatabase::ReadSceneText(std::string_view name, std::string& text, std::string& file) {
  const std::filesystem::path* path = FileOf(_sceneFiles, name);
  if (!path) {
    Report({_root.string(), "", Missing("scene", name, SceneSuffix)});
    return false;
  }
  file = path->string();
  return ReadFile(*path, text);
}

// --- names ---------------------------------------------------------------------------

std::string AssetDatabase::AssetNameOf(const Object* object) const {
  if (!object) return {};
  // Compares addresses and returns the key, not the object's own name, because the key is what
  // FindAsset looks up. It goes through all assets, so the cost grows with their number.
  for (const auto& [name, asset] : _assets) {
    if (asset.get() == object) return name;
  }
  return {};
}

// Only a template's root object matches; its children give an empty name.
std::string AssetDatabase::TemplateNameOf(const Object* object) const {
  if (!object) return {};
  for (const auto& [name, root] : _templates) {
    if (root.get() == object) return name;
  }
  return {};
}

// Turns null into an exception that carries the path of the reference. FindAsset reports why the
// asset failed, and only the first time; this tells which field is affected each time.
Object* AssetDatabase::ResolveAsset(const std::string& name, const std::string& path) {
  Object* asset = FindAsset(name);
  if (!asset) throw Json::JsonError("no data asset named '" + name + "' could be loaded", path);
  return asset;
}

SceneObject* AssetDatabase::ResolveTemplate(const std::string& name, const std::string& path) {
  // Tested before Template is called: a template still loading is not in _templates yet, so asking
  // for it would start building it a second time inside itself.
  if (std::find(_loading.begin(), _loading.end(), "template:" + name) != _loading.end()) {
    throw Json::JsonError("the template '" + name + "' refers to itself while it loads", path);
  }
  Ref<SceneObject> root = Template(name);
  if (!root) throw Json::JsonError("no template named '" + name + "' could be loaded", path);
  return root.Get();
}

}  // namespace Vorn::Engine
