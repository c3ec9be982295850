/*
 * Searches a source tree for the one file that declares a given class in a given namespace. A
 * lookup clears the shared file list, lets Walk fill it with the source files below the folder,
 * then reads each file, blanks its comments and counts matches of two patterns. The list is static
 * and stays filled after the search, which is what Files() returns, so each search replaces the
 * result of the one before. The code takes no lock, so searches must not run at the same time.
 */
#include "core/base/ClassFileFinder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

#include "engine/runtime/Log.h"

namespace Vorn::Core::Base {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& CollectedFiles() {
  static std::vector<std::string> files;
  return files;
}

// The name must be longer than the extension, so a file called just ".h" does not count.
bool HasSourceExtension(const fs::path& path) {
  const std::string name = path.filename().string();
  return std::any_of(std::begin(ClassFileFinder::SourceExtensions), std::end(ClassFileFinder::SourceExtensions),
                     [&](std::string_view ext) { return name.size() > ext.size() && name.ends_with(ext); });
}

// Compares whole path components, not characters: /src/a.h is inside /src, but /src-old/a.h is
// not. Both paths must be canonical, or a ".." could pass for a folder inside the root.
bool IsInside(const fs::path& candidate, const fs::path& root) {
  auto [rootEnd, candidateEnd] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return rootEnd == root.end();
}

std::string ForwardSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// `canonicalRoot` is where nothing may lead out of.
void Walk(const fs::path& folder, const fs::path& canonicalRoot, std::vector<std::string>& out) {
  // Kept until the listing is done, so that a folder's own files come before those of its
  // subfolders.
  std::vector<fs::path> subfolders;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code statusError;
    // symlink_status looks at the link itself; a plain status call would follow it and hide that
    // it is one.
    const fs::file_status own = entry.symlink_status(statusError);
    if (statusError) continue;
    if (fs::is_symlink(own)) {
      // A linked folder is never entered, so no link leads the walk out or round in a loop.
      std::error_code linkError;
      const fs::path target = fs::canonical(entry.path(), linkError);
      if (linkError || !fs::is_regular_file(target, linkError) || !IsInside(target, canonicalRoot)) continue;
      // The extension is checked on the link's own name, and the link's path is stored, not its
      // target's.
      if (HasSourceExtension(entry.path())) out.push_back(ForwardSlashes(entry.path().string()));
    } else if (fs::is_directory(own)) {
      subfolders.push_back(entry.path());
    } else if (fs::is_regular_file(own) && HasSourceExtension(entry.path())) {
      out.push_back(ForwardSlashes(entry.path().string()));
    }
  }
  // Files listed before the error stay in the result, but the subfolders seen so far are not
  // entered.
  if (ec) {
    Engine::Log::Error(std::string("ClassFileFinder: ") +
                       std::system_error(ec, "listing '" + folder.string() + "'").what());
    return;
  }
  for (const fs::path& sub : subfolders) Walk(sub, canonicalRoot, out);
}

// The text with its comments blanked out. Every file of ours names its namespace again in
// the comment that closes it, and comments mention classes by name; only code declares.
// String and character literals are kept as they are, so a "//" inside one is no comment.
std::string WithoutComments(const std::string& text) {
  // Comment characters turn into spaces and line breaks stay, so the words on either side of a
  // comment do not run together.
  std::string out = text;
  enum class State { Code, Line, Block, String, Char } state = State::Code;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    const char next = i + 1 < out.size() ? out[i + 1] : '\0';
    switch (state) {
      case State::Code:
        if (c == '/' && next == '/') {
          state = State::Line;
          out[i] = ' ';
        } else if (c == '/' && next == '*') {
          state = State::Block;
          out[i] = out[i + 1] = ' ';
          ++i;
        } else if (c == '"') {
          state = State::String;
        } else if (c == '\'') {
          state = State::Char;
        }
        break;
      case State::Line:
        if (c == '\n') {
          state = State::Code;
        } else {
          out[i] = ' ';
        }
        break;
      case State::Block:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = State::Code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case State::String:
      case State::Char:
        if (c == '\\') {
          ++i;
        } else if (c == (state == State::String ? '"' : '\'') || c == '\n') {
          state = State::Code;
        }
        break;
    }
  }
  return out;
}

std::size_t CountMatches(const std::string& text, const std::regex& pattern) {
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// Gives the clock's epoch when the file cannot be examined. It uses stat because std::filesystem
// offers only the time of the last write.
std::chrono::system_clock::time_point LastAccess(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  const auto since = std::chrono::seconds(info.st_atim.tv_sec) + std::chrono::nanoseconds(info.st_atim.tv_nsec);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

}  // namespace

void ClassFileDetails::Reflect(Engine::Reflection::TypeBuilder<ClassFileDetails>& t) {
  t.Field("OID", &ClassFileDetails::OID);
  t.Field("className", &ClassFileDetails::className);
  t.Field("path", &ClassFileDetails::path);
  t.Field("updateTime", &ClassFileDetails::updateTime);
}

// The reference stays valid, but the next search changes the list behind it.
const std::vector<std::string>& ClassFileFinder::Files() {
  return CollectedFiles();
}

std::optional<ClassFileDetails> ClassFileFinder::FindClassFile(const fs::path& folder,
                                                               const Engine::Reflection::TypeInfo& type) {
  const std::string& fullName = type.FullName();
  const std::string& shortName = type.ShortName();
  // Cuts the short name and the dot before it: Vorn.Core.Actions.Vibrate has 25 characters and
  // Vibrate 7, so the first 17 remain, Vorn.Core.Actions.
  std::string dotted =
      fullName.size() > shortName.size() ? fullName.substr(0, fullName.size() - shortName.size() - 1) : std::string();
  std::string cpp;
  for (char c : dotted) {
    if (c == '.') {
      cpp += "::";
    } else {
      cpp += c;
    }
  }
  return FindClassFile(folder, shortName, cpp);
}

std::optional<ClassFileDetails> ClassFileFinder::FindClassFile(const fs::path& folder, std::string_view className,
                                                               std::string_view classNamespace) {
  const std::string failure = "Failed to lookup class file for class " + std::string(className);
  auto& files = CollectedFiles();
  // Cleared before the folder is checked, so a failed lookup does not leave the files of an
  // earlier one.
  files.clear();
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(canonicalRoot, ec)) {
    Engine::Log::Error("ClassFileFinder: '" + folder.string() + "' is not a folder that can be read");
    Engine::Log::Error(failure);
    return std::nullopt;
  }
  // Walks the folder as the caller wrote it, so the paths found begin the same way; the canonical
  // root serves only to check links.
  Walk(folder, canonicalRoot, files);

  std::regex classPattern, namespacePattern;
  try {
    const auto flags = std::regex::ECMAScript | std::regex::icase;
    // The white space or colon required after the name lets "class Vibrate final" match but not
    // the forward declaration "class Vibrate;".
    classPattern = std::regex("\\bclass\\b\\s+\\b" + std::string(className) + "\\b[\\s:]", flags);
    namespacePattern = std::regex("\\bnamespace\\b\\s+\\b" + std::string(classNamespace) + "\\b[\\s:]", flags);
  } catch (const std::regex_error& e) {
    Engine::Log::Error(failure + ": the names do not make a valid pattern (" + e.what() + ")");
    return std::nullopt;
  }

  std::optional<ClassFileDetails> found;
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the stream's fail bit, so an empty file is skipped here as
    // well.
    if (!in || !(text << in.rdbuf())) {
      Engine::Log::Warning("ClassFileFinder: could not read '" + path + "'; skipped");
      continue;
    }
    const std::string content = WithoutComments(text.str());
    // The loop does not stop at a match, so a later file replaces an earlier one.
    if (CountMatches(content, classPattern) == 1 && CountMatches(content, namespacePattern) == 1) {
      found = ClassFileDetails(std::string(className), path, LastAccess(path));
    }
  }
  if (!found) Engine::Log::Error(failure);
  return found;
}

}  // namespace Vorn::Core::Base
