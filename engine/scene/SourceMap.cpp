/*
 * Keeps path mappings in layers, one for each rewriting step, and follows them back from a
 * rewritten path to the place it was written. Map appends to the newest layer and BeginLayer opens
 * the next, so steps must record in the order they ran. Locate walks the layers newest first and
 * may go on into another file's map.
 */
#include "engine/scene/SourceMap.h"

namespace Vorn::Engine {

bool IsPathPrefix(std::string_view prefix, std::string_view path) {
  if (path.size() < prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return false;
  if (path.size() == prefix.size()) return true;
  const char next = path[prefix.size()];
  return next == '.' || next == '[';
}

void SourceMap::Map(std::string path, std::string file, std::string origin, std::shared_ptr<const SourceMap> next) {
  _layers.back().push_back({std::move(path), std::move(file), std::move(origin), std::move(next)});
}

void SourceMap::BeginLayer() {
  if (!_layers.back().empty()) _layers.emplace_back();
}

bool SourceMap::Empty() const {
  return _layers.size() == 1 && _layers.front().empty();
}

LoadIssue SourceMap::Locate(std::string_view file, std::string_view path) const {
  LoadIssue where{std::string(file), std::string(path), {}};
  // A deep chain of maps is a chain of templates, bounded by how deep loads may nest.
  const SourceMap* map = this;
  for (int hop = 0; map && hop < 64; ++hop) {
    const SourceMap* next = nullptr;
    for (auto layer = map->_layers.rbegin(); layer != map->_layers.rend(); ++layer) {
      const Entry* best = nullptr;
      for (const Entry& entry : *layer) {
        // The later of two equal entries wins: a step records the finer facts after the coarse.
        if (IsPathPrefix(entry.path, where.path) && (!best || entry.path.size() >= best->path.size())) best = &entry;
      }
      // With an entry from "$.a[1]" to "$.b[0]", the path "$.a[1].c" becomes "$.b[0].c", and the
      // next older layer looks that up.
      if (!best) continue;
      where.path = best->origin + where.path.substr(best->path.size());
      if (!best->file.empty() && best->file != where.file) {
        where.file = best->file;
        next = best->next.get();
        // The older layers here describe the file just left, so only the reached file's own map
        // may continue the search.
        break;
      }
    }
    map = next;
  }
  return where;
}

void SourceMap::Translate(LoadIssue& issue) const {
  if (Empty()) return;
  LoadIssue where = Locate(issue.file, issue.path);
  issue.file = std::move(where.file);
  issue.path = std::move(where.path);
}

}  // namespace Vorn::Engine
