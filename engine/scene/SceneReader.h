#pragma once
// The reader of stored scene objects that whole-file reading (SceneFile) and reading in
// pieces (SceneReading) share: it builds every object and component of a file, then reads
// their fields once all of them exist (so references resolve in any order), then sends the
// after-load notifications. What it finds wrong goes to the file's issues with the JSON path
// of the entry. Only engine/scene uses it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflection/Registry.h"
#include "engine/scene/LoadIssue.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SourceMap.h"

namespace Vorn::Engine {

class Component;
class Object;
class SceneObject;
class Transform;

namespace Detail {

// "an object", "a string", ... for messages about what a file holds instead.
std::string KindOf(const Json::Value& v);

class SceneReader {
 public:
  SceneReader(std::string_view file, const SceneReadOptions& options, std::vector<LoadIssue>& issues);

  // Issues already reported for this file (by the document hooks), so that the same
  // problem found again while reading is not reported twice.
  void Known(const std::vector<LoadIssue>& issues) { _log.Known(issues); }

  std::unique_ptr<SceneObject> ReadObject(const Json::Value& v, const std::string& path);

  // Where the entries of the document were written, when reading rewrote it.
  void SetSources(const SourceMap* sources) { _sources = sources; }

  // After every object and component exists, so references resolve in any order.
  void ReadFields() { ReadFields(0, _pending.size()); }
  std::size_t PendingCount() const { return _pending.size(); }
  void ReadFields(std::size_t begin, std::size_t end);

  // Tells every component of the hierarchy that it was loaded, each inside a scope that
  // names its file and entry, so what it finds in stored text of its own is reported here.
  void AfterLoad(SceneObject& root);
  void Finish() { _log.Finish(); }
  LoadScope::Paths TakePaths() { return std::move(_paths); }

 private:
  struct Pending {
    Component* component;
    const Reflection::TypeInfo* type;
    const Json::Value* fields;
    std::string path;
  };

  void Issue(const std::string& path, const std::string& message);

  // Reports the members of `v` that an entry of this kind does not have.
  void Members(const Json::Value& v, const std::string& path, const std::vector<std::string>& names, const char* what);
  void RegisterId(const Json::Value& v, const std::string& path, Object* object);
  void ReadTransform(const Json::Value& v, const std::string& path, Transform& transform);
  void ReadComponent(const Json::Value& v, const std::string& path, SceneObject& object);
  void SkippedId(const Json::Value& v);
  Object* ReadReference(const Json::Value& v, const std::string& path);

  std::string _file;
  const SceneReadOptions& _options;
  IssueLog _log;
  bool _fromFile = true;
  Json::ObjectCodec _codec;
  Json::Options _json;
  std::unordered_map<std::int64_t, Object*> _ids;
  std::set<std::int64_t> _skipped;
  LoadScope::Paths _paths;
  std::vector<Pending> _pending;
  const SourceMap* _sources = nullptr;
};

// A parsed file as the reader takes it: its instances written out and the document hooks
// applied, the issues of both in `issues`.
Json::Value ParseFile(std::string_view text, std::string_view file, const SceneReadOptions& options,
                      std::string_view format, std::vector<LoadIssue>& issues, SourceMap& sources);
// Puts `first` (the issues found before reading) in front of `issues`.
void Prepend(std::vector<LoadIssue>& first, std::vector<LoadIssue>& issues);

}  // namespace Detail
}  // namespace Vorn::Engine
