/*
 * Chooses the directory for the program's files and creates it on request. FromProcess gathers the
 * flag, the environment and the home directory into DataDirectorySources, and ResolveDataDirectory
 * picks from those alone in a fixed order. FindDataDirectory joins the two. Finding a path does
 * not create it; that takes a separate call to EnsureDirectory.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/runtime/Log.h"

namespace Vorn::Engine {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives nullopt and an empty one an empty string; Set later treats both as
  // absent.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, and the fixed size then stands in.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A return of 0 with a null result means the account has no entry, so both are checked.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr) {
    return std::nullopt;
  }
  if (result->pw_dir == nullptr) return std::nullopt;
  // pw_dir points into buffer, so the text is copied out before the buffer is freed.
  return std::string(result->pw_dir);
}

bool Set(const std::optional<std::string>& value) {
  return value.has_value() && !value->empty();
}

}  // namespace

std::optional<std::string> FindDataDirFlag(int argc, const char* const* argv) {
  std::optional<std::string> found;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i] == nullptr ? std::string_view() : std::string_view(argv[i]);
    if (argument == "--") break;
    std::optional<std::string_view> value;
    if (argument == DataDirFlag) {
      if (i + 1 >= argc || argv[i + 1] == nullptr) {
        Log::Error(std::string(DataDirFlag) + " is missing its directory (argument " + std::to_string(i) +
                   "); the flag is ignored");
        continue;
      }
      // Steps past the value so it is not read as an argument itself: in "--data-dir --" the
      // directory is "--" and the scan goes on.
      value = std::string_view(argv[++i]);
    } else if (argument.size() > DataDirFlag.size() && argument.substr(0, DataDirFlag.size()) == DataDirFlag &&
               argument[DataDirFlag.size()] == '=') {
      value = argument.substr(DataDirFlag.size() + 1);
    } else {
      // Longer names such as "--data-dirs=x" end up here too, as no '=' follows the flag's own
      // name.
      continue;
    }
    if (value->empty()) {
      Log::Error(std::string(DataDirFlag) + " was given an empty directory (argument " + std::to_string(i) +
                 "); the flag is ignored");
      // A value found earlier stays in force.
      continue;
    }
    found = std::string(*value);
  }
  return found;
}

DataDirectorySources DataDirectorySources::FromProcess(int argc, const char* const* argv) {
  DataDirectorySources sources;
  sources.flag = FindDataDirFlag(argc, argv);
  sources.variable = Variable(std::string(DataDirVariable).c_str());
  sources.xdgDataHome = Variable("XDG_DATA_HOME");
  sources.home = Variable("HOME");
  if (!Set(sources.home)) sources.home = AccountHome();
  return sources;
}

std::optional<std::filesystem::path> ResolveDataDirectory(const DataDirectorySources& sources) {
  // The flag and the variable name the directory itself, relative paths included; the fallbacks
  // below append the folder name.
  if (Set(sources.flag)) return std::filesystem::path(*sources.flag);
  if (Set(sources.variable)) return std::filesystem::path(*sources.variable);
  if (Set(sources.xdgDataHome) && std::filesystem::path(*sources.xdgDataHome).is_absolute()) {
    return std::filesystem::path(*sources.xdgDataHome) / DataFolderName;
  }
  if (Set(sources.home)) return std::filesystem::path(*sources.home) / ".local" / "share" / DataFolderName;
  return std::nullopt;
}

std::optional<std::filesystem::path> FindDataDirectory(int argc, const char* const* argv) {
  auto directory = ResolveDataDirectory(DataDirectorySources::FromProcess(argc, argv));
  if (!directory) {
    Log::Error("No data directory: pass " + std::string(DataDirFlag) + " <path> or set " +
               std::string(DataDirVariable) + ", XDG_DATA_HOME or HOME");
  }
  return directory;
}

bool EnsureDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // create_directories returns false for a directory that already exists, so success is judged by
  // the error code and by what now stands at the path.
  if (!error && std::filesystem::is_directory(directory, error)) return true;
  Log::Error("Cannot create the data directory " + directory.string() + ": " +
             (error ? error.message() : std::string("a file of that name is in the way")));
  return false;
}

}  // namespace Vorn::Engine
