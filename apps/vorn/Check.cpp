/*
 * Checks content files by loading them with the engine's own readers and then examining the node
 * graphs of the objects that came out. Check expands its arguments into files and passes them to
 * CheckFile, which gathers findings from three sources in turn: the issues the loaders return, the
 * connections and injections GraphChecker examines, and the log lines captured during the load.
 * The types must be registered before a file is read, which CheckFile sees to itself. Findings
 * carry a place inside the file, and only those marked as errors make the exit status 1.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>

#include "Tool.h"
#include "analytics/Register.h"
#include "core/Register.h"
#include "core/base/CoreAction.h"
#include "core/base/CoreComponent.h"
#include "core/base/CoreEntity.h"
#include "core/base/Extensions.h"
#include "engine/Register.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/scene/SceneFile.h"
#include "game/Register.h"
#include "modules/Register.h"

namespace Vorn::Tool {

using Core::Base::CoreComponent;
using Core::Base::CoreEntity;
using Core::Base::CoreNodeExtensions;
using Core::Base::InputCorePort;
using Core::Base::OutputCorePort;
using Core::Base::Interfaces::ICoreNode;
using Engine::LoadIssue;
using Engine::SceneObject;
using Engine::Reflection::FieldInfo;
using Engine::Reflection::Instance;
using Engine::Reflection::Registry;
using Engine::Reflection::TypeInfo;
using Engine::Reflection::ValueKind;

void RegisterTypes() {
  // CheckFile calls this for every file, so the flag keeps the registration to one run per
  // process; a second thread arriving meanwhile waits until it is done.
  static std::once_flag once;
  std::call_once(once, [] {
    Registry& registry = Registry::Global();
    Engine::RegisterAll(registry);
    Core::RegisterAll(registry);
    // content/ holds the game's data and scenes, so the tool knows every layer's types.
    Modules::RegisterAll(registry);
    Analytics::RegisterAll(registry);
    Game::RegisterAll(registry);
  });
}

std::filesystem::path ContentRootOf(const std::filesystem::path& file) {
  const std::filesystem::path absolute = std::filesystem::absolute(file);
  for (std::filesystem::path p = absolute.parent_path(); !p.empty(); p = p.parent_path()) {
    if (p.filename() == "content") return p;
    // The parent of a filesystem root is the root itself, never empty, so without this break the
    // walk would not end.
    if (p == p.parent_path()) break;
  }
  return absolute.parent_path();
}

// Starts at the folder itself, not its parent. A trailing slash does no harm: "/game/content/" has
// an empty last name, and the next step up is "/game/content", which matches.
std::filesystem::path ContentRootOfFolder(const std::filesystem::path& folder) {
  std::filesystem::path absolute = std::filesystem::absolute(folder).lexically_normal();
  for (std::filesystem::path p = absolute; !p.empty(); p = p.parent_path()) {
    if (p.filename() == "content") return p;
    if (p == p.parent_path()) break;
  }
  return absolute;
}

std::vector<std::string> ExpandFiles(const std::vector<std::string>& paths, bool irregular) {
  std::vector<std::string> files;
  for (const auto& path : paths) {
    std::error_code ec;
    // Whatever is not a folder passes through unchanged, a missing path included, so that reading
    // it later produces the finding.
    if (!std::filesystem::is_directory(path, ec)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> found;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
      std::error_code entry;
      if (it->path().extension() != ".json") continue;
      // With irregular set, a dead link or a FIFO ending in .json is listed too, and so is a
      // folder, provided its name is that of a content file, such as A.scene.json. Other folders
      // ending in .json are not listed themselves, though the walk still enters them.
      if (it->is_regular_file(entry) ||
          (irregular && (!it->is_directory(entry) || IsContentFileName(it->path().filename().string())))) {
        found.push_back(it->path().string());
      }
    }
    // Directory iteration has no fixed order, so sorting keeps the output the same between runs.
    // It sorts within one argument; the arguments keep the order they were given in.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

// Check also uses this text as the key for dropping repeats, so two findings that differ in file,
// place, severity or message both get printed.
std::string Finding::Text() const {
  return issue.file + ":" + issue.path + ": " + (error ? "" : "warning: ") + issue.message;
}

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The length test must come first: for a name shorter than the suffix the unsigned subtraction
  // would wrap round to a huge position.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool IsContentFileName(std::string_view name) {
  return EndsWith(name, Engine::AssetDatabase::SceneSuffix) || EndsWith(name, Engine::AssetDatabase::TemplateSuffix) ||
         EndsWith(name, Engine::AssetDatabase::AssetSuffix) || EndsWith(name, Engine::AnimatorController::FileSuffix);
}

namespace {

std::string Quoted(std::string_view s) {
  std::string out = "'";
  out += s;
  out += "'";
  return out;
}

// Examines the graphs of one file's loaded objects. It keeps references to the reader's paths and
// the findings list and a plain pointer to the source map, so all of them must outlive it. Paths
// and skipped ids pile up over all objects of the file.
class GraphChecker {
 public:
  GraphChecker(std::string file, const Engine::LoadScope::Paths& read, std::vector<Finding>& findings,
               const Engine::SourceMap* sources)
      : _file(std::move(file)), _read(read), _findings(findings), _sources(sources) {}

  // Records a path for each component before the graph is examined, since the reports look their
  // places up there, then descends into the children. The transform is left out of the list, so it
  // does not count in the fallback index.
  void Object(SceneObject& object, const std::string& path) {
    std::vector<Engine::Component*> components;
    for (Engine::Component* c : object.Components()) {
      if (c != &object.GetTransform()) components.push_back(c);
    }
    std::string entityPath;
    for (std::size_t k = 0; k < components.size(); ++k) {
      // Where the reader found the entry (entries it skipped shift the count).
      auto read = _read.find(components[k]);
      const std::string componentPath =
          read != _read.end() ? read->second : path + ".components[" + std::to_string(k) + "]";
      // A component node's ports are among its fields.
      _paths[components[k]] = componentPath + ".fields";
      // The first entity's path is kept, because the paths of the stored actions are built from
      // it.
      if (dynamic_cast<CoreEntity*>(components[k]) && entityPath.empty()) entityPath = componentPath;
    }
    if (auto* entity = object.GetComponent<CoreEntity>()) {
      // Must run before Graph, which needs both the action paths and the ids of the skipped
      // entries.
      StoredEntries(*entity, entityPath);
      Graph(*entity);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      Object(object.Child(i), path + ".children[" + std::to_string(i) + "]");
    }
  }

  // At the place the entry was written (inside a template, in the short form).
  void Report(const std::string& path, const std::string& message, bool error = true) {
    // The issue is built with the place in the loaded form and then translated; without a source
    // map that place stands.
    LoadIssue issue{_file, path, message};
    if (_sources) _sources->Translate(issue);
    _findings.push_back({std::move(issue), error});
  }

  std::string PathOf(const void* node) const {
    // A node with no recorded path is reported at "$", the whole file.
    auto it = _paths.find(node);
    return it == _paths.end() ? "$" : it->second;
  }

  std::string PathOf(ICoreNode* node) const {
    // Components were recorded under their component pointer, and casting between base classes can
    // change an address, so the node is cast back before the lookup.
    if (auto* component = dynamic_cast<CoreComponent*>(node)) return PathOf(static_cast<const void*>(component));
    return PathOf(static_cast<const void*>(node));
  }

  static std::string NameOf(ICoreNode& node) {
    const Instance instance = CoreNodeExtensions::InstanceOf(node);
    return instance ? instance.Type()->FullName() : std::string("node");
  }

 private:
  // Each live action's stored entry, found by its node id, since entries that could not be
  // rebuilt leave gaps; the ids of those entries, whose connections were reported with them.
  void StoredEntries(CoreEntity& entity, const std::string& entityPath) {
    std::map<std::string, std::size_t> entryOf;
    const auto& stored = entity.SerializedActions();
    for (std::size_t i = 0; i < stored.size(); ++i) {
      try {
        const auto data = Engine::Json::Parse(stored[i].SerializedData);
        // If two entries share an id, emplace keeps the first one.
        if (auto id = data.find("_nodeID"); id != data.end() && id->is_string()) entryOf.emplace(*id, i);
      } catch (const Engine::Json::JsonError&) {
      }
    }
    std::set<std::string> live;
    for (std::size_t a = 0; a < entity.Actions().size(); ++a) {
      const auto& action = entity.Actions()[a];
      if (!action) continue;
      live.insert(action->NodeID());
      auto it = entryOf.find(action->NodeID());
      // With entries 0, 1 and 2 stored and entry 1 not rebuilt, a list holding just the two live
      // actions has the last at index 1, yet its id leads to entry 2. The live index is used when
      // no stored entry has the id.
      const std::size_t entry = it != entryOf.end() ? it->second : a;
      _paths[action.get()] = entityPath + ".fields._serializedActions[" + std::to_string(entry) + "].SerializedData";
    }
    // Ids that were stored but have no live action belong to entries that were not rebuilt; Graph
    // stays silent about connections to them.
    for (const auto& [id, entry] : entryOf) {
      if (!live.count(id)) _skipped.insert(id);
    }
  }

  // Follows each connection from an output port through its target node, the port on it, the
  // port's direction and the method bound to it. The first of these steps to fail ends the work on
  // that connection, so one bad connection gives one finding.
  void Graph(CoreEntity& entity) {
    const auto nodes = entity.Nodes();
    for (ICoreNode* node : nodes) {
      for (const FieldInfo* field : CoreNodeExtensions::GetPortsAsFields<OutputCorePort>(*node)) {
        auto* port = static_cast<OutputCorePort*>(CoreNodeExtensions::ConvertFieldInfoToPort(*node, field));
        if (!port) continue;
        for (std::size_t c = 0; c < port->Connections.size(); ++c) {
          const InputCorePort& entry = port->Connections[c];
          const std::string where = PathOf(node) + "." + field->name + ".Connections[" + std::to_string(c) + "]";
          // The search covers this entity's nodes alone, so an id belonging to another object's
          // graph counts as unknown.
          ICoreNode* target = Core::Base::CoreGraphExtensions::FindNodeByID(nodes, entry.ParentID());
          if (!target) {
            // A node whose entry could not be rebuilt was reported at that entry.
            if (_skipped.count(entry.ParentID())) continue;
            Report(where, "the connection names no node of the entity (node " + Quoted(entry.ParentID()) +
                              "); wiring skips it");
            continue;
          }
          // This lookup finds ports of both directions, which is why the direction is tested
          // separately below.
          Core::Base::CorePort* found = CoreNodeExtensions::GetPortByID(*target, entry.PortID());
          if (!found) {
            Report(where, "the connection names no port of " + NameOf(*target) + " (port " + Quoted(entry.PortID()) +
                              "); wiring skips it");
            continue;
          }
          if (!CoreNodeExtensions::AsInputPort(*target, found)) {
            Report(where, "the connection names an output port of " + NameOf(*target) + "; wiring skips it");
            continue;
          }
          for (const FieldInfo* input : CoreNodeExtensions::GetPortsAsFields<InputCorePort>(*target)) {
            // The binding attribute sits on the field, not on the port, so the fields are searched
            // for the one whose port is the very object found above.
            if (CoreNodeExtensions::ConvertFieldInfoToPort(*target, input) != found) continue;
            if (!input->Has<Core::Base::Attributes::BindInputPortAttribute>()) {
              Report(where,
                     "input port " + Quoted(input->name) + " of " + NameOf(*target) +
                         " runs no method; the connection does nothing",
                     false);
            }
          }
        }
      }
    }
    Injections(entity, nodes);
  }

  // Predicts, without running the game, whether the component references that actions ask to have
  // injected can be filled from what the object holds now.
  void Injections(CoreEntity& entity, const std::vector<ICoreNode*>& nodes) {
    const Registry& registry = Registry::Global();
    const TypeInfo* coreComponentType = registry.Find<CoreComponent>();
    for (const auto& action : entity.Actions()) {
      const Instance instance = action ? CoreNodeExtensions::InstanceOf(*action) : Instance();
      if (!instance) continue;
      for (const FieldInfo* field : instance.Type()->Fields()) {
        if (!field->Has<Core::Base::Attributes::InjectComponentAttribute>()) continue;
        const auto& type = *field->type;
        if (type.kind != ValueKind::ObjectRef || !type.targetIsComponent) continue;
        const TypeInfo* declared = registry.Find(type.target);
        bool found = false;
        // A type derived from CoreComponent is looked for among the graph's nodes. Another type,
        // or one that is not registered, is tested against all components of the owning object.
        if (declared && coreComponentType && declared->IsA(*coreComponentType)) {
          found = Core::Base::CoreGraphExtensions::FindNodeByType(nodes, type.target) != nullptr;
        } else {
          for (std::size_t i = 0; i < entity.Owner().ComponentCount() && !found; ++i) {
            found = type.refAccepts(&entity.Owner().ComponentAt(i));
          }
        }
        if (!found) {
          // An unregistered type has no TypeInfo to take a name from, so its name comes from the
          // type id.
          const std::string wanted = declared ? declared->FullName() : Engine::Reflection::TypeNameOf(type.target);
          Report(PathOf(action.get()) + "." + field->name, "injection would fail: the object has no " + wanted +
                                                               " for " + instance.Type()->FullName() + "." +
                                                               field->name + " (Entity Dependency Injection Failed)");
        }
      }
    }
  }

  std::string _file;
  const Engine::LoadScope::Paths& _read;
  std::vector<Finding>& _findings;
  const Engine::SourceMap* _sources;
  // Keyed by object address, so the entries mean something only while the loaded objects are
  // alive.
  std::map<const void*, std::string> _paths;
  std::set<std::string> _skipped;
};

// On failure it returns false with the reason in problem and leaves text as it was.
bool ReadText(const std::filesystem::path& file, std::string& text, std::string& problem) {
  std::error_code ec;
  // A FIFO would block the read, a folder or a dead link has nothing to read.
  if (!std::filesystem::is_regular_file(file, ec)) {
    const std::filesystem::directory_entry entry(file, ec);
    // is_symlink looks at the link itself while exists follows it, so both together pick out a
    // dead link. This must come before the plain existence test, which would describe the same
    // link as a missing file.
    if (entry.is_symlink(ec) && !entry.exists(ec)) {
      problem = "is a link to nothing, not a regular file";
    } else if (entry.is_directory(ec)) {
      problem = "is a folder, not a regular file";
    } else if (entry.is_fifo(ec)) {
      problem = "is a FIFO (named pipe), not a regular file";
    } else if (!entry.exists(ec)) {
      problem = "does not exist";
    } else {
      problem = "is not a regular file";
    }
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    problem = "cannot be read: " + ec.message();
    return false;
  }
  // The loader's own limit, so the two never disagree about a file.
  const Engine::Json::Limits limits;
  // The size is compared before anything is read, so an oversized file never gets loaded into
  // memory.
  if (size > limits.maxBytes) {
    problem = "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(limits.maxBytes);
    return false;
  }
  // Binary mode keeps line endings as they are, so the loader gets the file's exact bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "cannot be opened";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

// A file that cannot be read, or whose name has an unknown ending, gives a single error at "$" and
// is not loaded.
std::vector<Finding> CheckFile(const std::filesystem::path& path, const std::filesystem::path& contentRoot) {
  RegisterTypes();
  std::vector<Finding> findings;
  const std::string file = path.string();
  std::string text;
  std::string problem;
  if (!ReadText(path, text, problem)) {
    findings.push_back({{file, "$", problem}, true});
    return findings;
  }
  const std::string fileName = path.filename().string();
  const bool scene = EndsWith(fileName, Engine::AssetDatabase::SceneSuffix);
  const bool prefab = EndsWith(fileName, Engine::AssetDatabase::TemplateSuffix);
  const bool asset = EndsWith(fileName, Engine::AssetDatabase::AssetSuffix);
  // Animator controllers have their own reader and hold no graphs.
  if (EndsWith(fileName, Engine::AnimatorController::FileSuffix)) {
    // In this branch the findings come from the issues list alone, all as errors; the captured
    // lines are not consulted.
    Engine::ScopedLogCapture capture;
    std::vector<LoadIssue> issues;
    Engine::AnimatorController::Read(text, file, issues);
    for (LoadIssue& issue : issues) findings.push_back({std::move(issue), true});
    return findings;
  }
  if (!scene && !prefab && !asset) {
    findings.push_back({{file, "$",
                         "not a content file: the name must end in .scene.json, .template.json, .asset.json or "
                         ".controller.json"},
                        true});
    return findings;
  }

  // Starts before the asset database exists, so that lines logged while it is built and used are
  // captured as well.
  Engine::ScopedLogCapture capture;
  Engine::AssetDatabase assets(contentRoot.empty() ? ContentRootOf(path) : contentRoot);
  Engine::SceneReadOptions options;
  options.assets = &assets;
  Engine::LoadedObjects loaded;
  std::vector<LoadIssue> issues;
  try {
    if (scene) {
      loaded = Engine::SceneFile::ReadScene(text, file, options);
    } else if (prefab) {
      loaded = Engine::SceneFile::ReadTemplate(text, file, options);
    } else {
      // Coin.asset.json is loaded under the name Coin.
      const std::string name = fileName.substr(0, fileName.size() - Engine::AssetDatabase::AssetSuffix.size());
      assets.LoadAsset(name, text, file);
    }
  } catch (const Engine::LoadError& e) {
    // When a reader throws, loaded stays empty, so no graph is checked and the thrown issue is
    // reported with the others.
    issues.push_back(e.Issue());
  }
  for (auto& issue : loaded.issues) issues.push_back(std::move(issue));
  for (const LoadIssue& issue : assets.Issues()) {
    // Loading one file can raise issues in others it refers to; those are left for the check of
    // their own file.
    if (issue.file == file) issues.push_back(issue);
  }
  // Copied rather than moved, because the texts are needed again below to recognise repeated log
  // lines.
  for (const LoadIssue& issue : issues) findings.push_back({issue, true});

  GraphChecker graph(file, loaded.componentPaths, findings, loaded.sources.get());
  for (std::size_t i = 0; i < loaded.roots.size(); ++i) {
    // Loading an asset fills no roots, so this loop has work only for scenes and templates.
    graph.Object(*loaded.roots[i], prefab ? std::string("$.root") : "$.objects[" + std::to_string(i) + "]");
  }

  // What the loaders only log (a stored action that cannot be rebuilt, a field that is
  // not stored) counts too; what was reported above, or belongs to another file, does not.
  std::set<std::string> known;
  // Takes in the issues of other files too, which the filter above dropped, so their log lines do
  // not come back as findings of this file.
  for (const LoadIssue& issue : assets.Issues()) known.insert(issue.Text());
  for (const LoadIssue& issue : issues) known.insert(issue.Text());
  for (const auto& line : capture->Lines()) {
    if (line.level == Engine::LogLevel::Information || known.count(line.text)) continue;
    // A log line carries no place, so it is put at "$". Lines at error level count as errors, the
    // remaining ones as warnings.
    findings.push_back({{file, "$", line.text}, line.level == Engine::LogLevel::Error});
  }
  return findings;
}

// Returns 1 when at least one finding is an error, otherwise 0; warnings are printed without
// changing the result.
int Check(const std::vector<std::string>& paths, const std::string& contentRoot, std::ostream& out) {
  bool failed = false;
  // A problem of a template is found again in every file that places it; it is said once.
  std::set<std::string> said;
  for (const auto& path : paths) {
    std::error_code ec;
    // A folder given is its own content root unless it lies in one named content; a file
    // belongs to the content folder around it (ContentRootOf).
    std::filesystem::path root = contentRoot;
    // A content root given by the caller wins. For a single file without one, root stays empty and
    // CheckFile works it out.
    if (root.empty() && std::filesystem::is_directory(path, ec)) root = ContentRootOfFolder(path);
    // Arguments are expanded one at a time because each may have a different content root.
    for (const auto& file : ExpandFiles({path}, true)) {
      for (const Finding& finding : CheckFile(file, root)) {
        // insert reports whether the text was new, so a repeated finding is not printed again but
        // still counts towards the result.
        if (said.insert(finding.Text()).second) out << finding.Text() << "\n";
        failed = failed || finding.error;
      }
    }
  }
  return failed ? 1 : 0;
}

}  // namespace Vorn::Tool
