#pragma once
// Where the program keeps its files between runs. The application resolves it once at
// start from its command line and environment and hands it to the preference store:
// the --data-dir flag beats the BRUMO_DATA_DIR variable, which beats
// $XDG_DATA_HOME/brumo, which beats ~/.local/share/brumo.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::Engine {

inline constexpr std::string_view DataDirFlag = "--data-dir";
inline constexpr std::string_view DataDirVariable = "BRUMO_DATA_DIR";
inline constexpr std::string_view DataFolderName = "brumo";

// The value of "--data-dir <path>" or "--data-dir=<path>" (the last one given wins;
// arguments after "--" are not options). A flag without a value, or with an empty one,
// is logged as an error and ignored.
std::optional<std::string> FindDataDirFlag(int argc, const char* const* argv);

// Everything the choice depends on, so it can be made without touching the process.
struct DataDirectorySources {
  std::optional<std::string> flag;         // --data-dir
  std::optional<std::string> variable;     // BRUMO_DATA_DIR
  std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
  std::optional<std::string> home;         // HOME, or the account's home directory

  // Reads the flag from argv and the rest from the environment.
  static DataDirectorySources FromProcess(int argc, const char* const* argv);
};

// The chosen directory; empty values count as unset, and a relative XDG_DATA_HOME is
// ignored as that convention requires. Empty when there is no home directory either.
std::optional<std::filesystem::path> ResolveDataDirectory(const DataDirectorySources& sources);

// ResolveDataDirectory(DataDirectorySources::FromProcess(argc, argv)), logging an error
// when nothing names a directory.
std::optional<std::filesystem::path> FindDataDirectory(int argc, const char* const* argv);

// Creates the directory and its missing parents; logs an error naming it on failure.
bool EnsureDirectory(const std::filesystem::path& directory);

}  // namespace Vorn::Engine
