/*
 * Formats load problems, keeps repeats out of the log, and ties reports to the file being loaded.
 * LoadScope::Report adds the scope's file and path and hands the issue to an IssueLog, which drops
 * texts it already knows and groups the rest by file, path and message with digits masked. Scopes
 * nest per thread through one pointer, so they must end in the reverse order of their start.
 */
#include "engine/scene/LoadIssue.h"

#include <cctype>

#include "engine/runtime/Log.h"

namespace Vorn::Engine {

std::string LoadIssue::Text() const {
  std::string text = file;
  if (!path.empty()) text += (text.empty() ? "" : ": ") + path;
  return text + (text.empty() ? "" : ": ") + message;
}

namespace {

// The same text with every run of digits as one '#': entries 7 and 8 of a list, or prices
// 0 and 10, are one kind of problem.
std::string Pattern(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      if (out.empty() || out.back() != '#') out += '#';
      continue;
    }
    out += text[i];
  }
  return out;
}

thread_local LoadScope* current = nullptr;

}  // namespace

void IssueLog::Known(const std::vector<LoadIssue>& issues) {
  for (const LoadIssue& issue : issues) _known.insert(issue.Text());
}

void IssueLog::Report(LoadIssue issue) {
  // Known issues are compared by their exact text, digits included, unlike the grouping below.
  if (!_known.empty() && _known.count(issue.Text())) return;
  Kind& kind = _kinds[issue.file + '\n' + Pattern(issue.path) + '\n' + Pattern(issue.message)];
  if (kind.count++ < ShownPerKind) {
    if (kind.count == 1) kind.first = issue;
    Log::Error(issue.Text());
    _issues.push_back(std::move(issue));
  }
}

void IssueLog::Finish() {
  for (auto& [key, kind] : _kinds) {
    if (kind.count <= ShownPerKind) continue;
    LoadIssue summary{kind.first.file, kind.first.path,
                      std::to_string(kind.count - ShownPerKind) + " more like \"" + kind.first.message +
                          "\" in this file are not shown"};
    Log::Error(summary.Text());
    _issues.push_back(std::move(summary));
    // With 8 alike, 5 were logged and the summary says 3 more. Going back to 5 rather than 0 keeps
    // later ones hidden and lets the next Finish, such as the destructor's, count only what is
    // new.
    kind.count = ShownPerKind;
  }
}

LoadScope::LoadScope(std::string file, std::string path, IssueLog& log, const Paths* paths)
    : _file(std::move(file)), _path(std::move(path)), _log(log), _paths(paths), _outer(current) {
  current = this;
}

LoadScope::~LoadScope() {
  current = _outer;
}

LoadScope* LoadScope::Current() {
  return current;
}

void LoadScope::Report(const std::string& below, std::string message) {
  _log.Report({_file, _path + below, std::move(message)});
}

void LoadScope::ReportAt(std::string path, std::string message) {
  _log.Report({_file, std::move(path), std::move(message)});
}

std::string LoadScope::PathOf(const Component& component) const {
  if (!_paths) return {};
  auto it = _paths->find(&component);
  return it == _paths->end() ? std::string() : it->second;
}

}  // namespace Vorn::Engine
