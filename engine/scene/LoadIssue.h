#pragma once
// One problem found while loading a scene, template or asset file: which file, where in
// it (a JSON path such as $.objects[0].components[2].type) and what is wrong. Loaders
// collect these, log each one, and go on with the next entry.

#include <stdexcept>
#include <string>
#include <vector>

namespace Vorn::Engine {

struct LoadIssue {
  std::string file;
  std::string path;
  std::string message;

  // "file: path: message"
  std::string Text() const;
};

// A file that cannot be loaded at all (not JSON, wrong kind of file, limits exceeded).
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const LoadIssue& issue) : std::runtime_error(issue.Text()), _issue(issue) {}
  const LoadIssue& Issue() const { return _issue; }

 private:
  LoadIssue _issue;
};

}  // namespace Vorn::Engine
