#pragma once
// The asset database: authored data assets and templates, loaded from the content folder
// by name on first use and owned here, one shared object per asset. Handles are weak
// Ref<T>s. Data assets are registered types derived from Object whose fields are read
// through the registry; templates are inert scene-object hierarchies. Every problem is
// reported with the file and the JSON path of the bad entry; a bad entry costs only
// itself. Added to an Application as a System, components reach it through GetSystem.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Expansion.h"
#include "engine/scene/LoadIssue.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneFile.h"

namespace Vorn::Engine {

class AssetDatabase final : public System, public SceneContent {
 public:
  static constexpr std::string_view AssetSuffix = ".asset.json";
  static constexpr std::string_view TemplateSuffix = ".template.json";
  static constexpr std::string_view SceneSuffix = ".scene.json";
  static constexpr std::string_view AssetFormat = "vorn.asset";
  static constexpr int Version = 1;

  // A database without files: assets come from Add and the Load functions.
  AssetDatabase();
  // Indexes the files under `contentRoot` (see Refresh).
  explicit AssetDatabase(std::filesystem::path contentRoot);
  ~AssetDatabase() override;

  const std::filesystem::path& Root() const { return _root; }
  // Finds every "<name>.asset.json", "<name>.template.json" and "<name>.scene.json" below
  // the root. A name used by two files of one kind is reported; the first path wins. An
  // entry with such a name that is no regular file (a folder, a FIFO, a link to nothing) is
  // reported and not indexed; asking for its name says what it is.
  void Refresh();

  // --- data assets
  // The asset of that name, loaded on first use; null (with a logged error) when there
  // is none or it cannot be loaded.
  Object* FindAsset(std::string_view name);
  // Empty when missing or not a T.
  template <class T>
  Ref<T> Get(std::string_view name) {
    Object* object = FindAsset(name);
    T* asset = dynamic_cast<T*>(object);
    if (object && !asset) {
      Report({"", "", "data asset '" + std::string(name) + "' is not a " + Reflection::TypeNameOf(typeid(T))});
    }
    return Ref<T>(asset);
  }
  // Reads an asset file's text as the asset `name` (replacing nothing: a name already
  // loaded is refused). Null when the file cannot be loaded at all.
  Object* LoadAsset(std::string_view name, std::string_view text, std::string_view file);
  // Adopts an asset made in code.
  Object& Add(std::string name, std::unique_ptr<Object> asset);
  // The asset file text of `asset`: its type and stored fields. Throws JsonError, writing
  // nothing, when the text would be beyond `limits`.
  std::string WriteAsset(const Object& asset) const;

  // --- templates
  Ref<SceneObject> Template(std::string_view name);
  SceneObject* LoadTemplate(std::string_view name, std::string_view text, std::string_view file);
  // The template's document with its instances and variant base written out, read once and
  // kept; what is wrong in it is reported once. Null, with why in `problem`, when there is
  // no such template or its variants come back to it.
  const ExpandedTemplate* ExpandedTemplateDocument(std::string_view name, std::string& problem) override;

  // --- scenes: a new scene in `app`, brought to life; null when the file is missing or unreadable.
  Scene* LoadScene(Application& app, std::string_view name);
  // Whether a scene file of that name is indexed, and its text (false, with the problem
  // reported, when there is none or it cannot be read).
  bool HasScene(std::string_view name) const override { return FileOf(_sceneFiles, name) != nullptr; }
  // Why there is no scene of that name: "no scene is named 'X' (no file X.scene.json below
  // the content folder)", or what stands under its file name instead of a file.
  std::string NoSceneNamed(std::string_view name) const override { return Missing("scene", name, SceneSuffix); }
  bool ReadSceneText(std::string_view name, std::string& text, std::string& file) override;

  // --- names of what the database owns, for writing references ("" when not owned here)
  std::string AssetNameOf(const Object* object) const override;
  std::string TemplateNameOf(const Object* object) const override;
  // For loaders: the named asset or template, or a Json::JsonError at `path`.
  Object* ResolveAsset(const std::string& name, const std::string& path) override;
  SceneObject* ResolveTemplate(const std::string& name, const std::string& path) override;

  // Every problem reported so far, in order.
  const std::vector<LoadIssue>& Issues() const { return _issues; }
  void ClearIssues() {
    _issues.clear();
    _log.Clear();
  }

  // What files are read under: the engine's one set by default.
  Json::Limits limits;
  const Json::Limits& ReadLimits() const override { return limits; }

 private:
  void Report(LoadIssue issue);
  // The template's objects, read from its expanded document; `file` names it in problems.
  SceneObject* BuildTemplate(std::string_view name, std::string_view file);
  bool ReadFile(const std::filesystem::path& path, std::string& text);
  const std::filesystem::path* FileOf(const std::map<std::string, std::filesystem::path, std::less<>>& index,
                                      std::string_view name) const;
  // "no scene is named 'X' (no file X.scene.json)", or what stands under that name instead.
  std::string Missing(std::string_view kind, std::string_view name, std::string_view suffix) const;

  std::filesystem::path _root;
  std::map<std::string, std::filesystem::path, std::less<>> _assetFiles;
  std::map<std::string, std::filesystem::path, std::less<>> _templateFiles;
  std::map<std::string, std::filesystem::path, std::less<>> _sceneFiles;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> _assets;
  std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> _templates;
  // Template texts given to LoadTemplate, so that instances of them can be placed too.
  struct TemplateText {
    std::string text;
    std::string file;
  };
  std::map<std::string, TemplateText, std::less<>> _templateTexts;
  std::map<std::string, std::unique_ptr<ExpandedTemplate>, std::less<>> _expanded;
  // Templates being written out, innermost last: a name met again is a cycle of variants.
  std::vector<std::string> _expanding;
  // Missing templates, to the templates that could not be written out without them.
  std::map<std::string, std::set<std::string>, std::less<>> _waiting;
  // Entries with a content file's name that are not regular files: kind + name -> what it is.
  std::map<std::string, std::string, std::less<>> _unusable;
  std::set<std::string, std::less<>> _failed;
  std::vector<std::string> _loading;
  std::vector<LoadIssue> _issues;
  IssueLog _log{_issues};
};

}  // namespace Vorn::Engine
