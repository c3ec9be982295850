#pragma once
// Where the entries of a rewritten document were written. Reading rewrites some files
// before the reader sees them (instances of templates written out, the short authoring
// form turned into the stored form), so a JSON path of the rewritten document may stand
// for a place in another file, or at another index of the same one. Every step that
// rewrites records here where what it wrote came from; problems found later are reported
// where the author can find them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LoadIssue.h"

namespace Vorn::Engine {

class SourceMap {
 public:
  // From now on `path` of the rewritten document, and everything below it, stands at
  // `origin` of `file` (an empty file: the document's own). `next`, when given, is where
  // `file` itself was rewritten from, and the lookup goes on there.
  void Map(std::string path, std::string file, std::string origin, std::shared_ptr<const SourceMap> next = nullptr);
  // A later step rewrites the document again: its paths are those the earlier steps wrote.
  void BeginLayer();

  // Points `issue`, found in `issue.file` after the rewriting, at the place it was written.
  void Translate(LoadIssue& issue) const;
  // The place `path` of the rewritten document `file` was written at.
  LoadIssue Locate(std::string_view file, std::string_view path) const;

  bool Empty() const;

 private:
  struct Entry {
    std::string path;
    std::string file;
    std::string origin;
    std::shared_ptr<const SourceMap> next;
  };
  std::vector<std::vector<Entry>> _layers{1};
};

// Whether `prefix` is `path` or a path above it ("$.a[1]" is above "$.a[1].b", not "$.a[10]").
bool IsPathPrefix(std::string_view prefix, std::string_view path);

}  // namespace Vorn::Engine
