#pragma once
// One problem found while loading a scene, template or asset file: which file, where in
// it (a JSON path such as $.objects[0].components[2].type) and what is wrong. Loaders
// collect these, log each one, and go on with the next entry.

#include <cstddef>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn::Engine {

class Component;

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

// Where a load's issues go: each is logged as an error and kept in `issues`, except that
// of one kind from one file (the same path and message, list indices and numbers aside)
// only the first few are; the rest are counted, and Finish() adds one issue per such kind
// with the count, so a million bad entries cost a few lines.
class IssueLog {
 public:
  static constexpr std::size_t ShownPerKind = 5;

  explicit IssueLog(std::vector<LoadIssue>& issues) : _issues(issues) {}
  ~IssueLog() { Finish(); }
  IssueLog(const IssueLog&) = delete;
  IssueLog& operator=(const IssueLog&) = delete;

  void Report(LoadIssue issue);
  // Issues already reported elsewhere (by a document hook): found again, they are dropped.
  void Known(const std::vector<LoadIssue>& issues);
  // Adds the counts of what was left out; reporting may go on after it.
  void Finish();
  // Forgets the kinds seen, for a new round of loading into cleared issues.
  void Clear() { _kinds.clear(); }
  std::vector<LoadIssue>& Issues() { return _issues; }

 private:
  struct Kind {
    LoadIssue first;
    std::size_t count = 0;
  };
  std::vector<LoadIssue>& _issues;
  std::map<std::string, Kind> _kinds;
  std::set<std::string> _known;
};

// While a loader tells a component that it was loaded (after-load), where the component
// came from: its file and the JSON path of its entry's fields. A component that reads
// stored text of its own there (an entity its actions) reports what it finds through
// Current(), so the problem names the file and the place and counts as the load's. Outside
// a load from a file (copies made in memory) there is no scope.
class LoadScope {
 public:
  using Paths = std::unordered_map<const Component*, std::string>;

  // `paths` gives the entry path of every component read from the file.
  LoadScope(std::string file, std::string path, IssueLog& log, const Paths* paths = nullptr);
  ~LoadScope();
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

  // The innermost scope, or null.
  static LoadScope* Current();

  const std::string& File() const { return _file; }
  const std::string& Path() const { return _path; }
  // Reports `message` at Path() followed by `below` (".member" or "[i]...", or empty).
  void Report(const std::string& below, std::string message);
  // Reports `message` at a path of the file.
  void ReportAt(std::string path, std::string message);
  // The entry path of a component read from the same file ("" when unknown).
  std::string PathOf(const Component& component) const;

 private:
  std::string _file;
  std::string _path;
  IssueLog& _log;
  const Paths* _paths;
  LoadScope* _outer;
};

}  // namespace Vorn::Engine
