#pragma once
// Finds the source file that declares a node type, for the editing tools (opening a node's
// code from the graph editor). It reads the project's C++ sources, the files ending in .h
// or .cpp, below a folder the caller names, and never leaves that folder: a linked folder
// is not entered and a linked file is read only when its target lies inside the folder.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Registry.h"

namespace Vorn::Core::Base {

struct ClassFileDetails {
  std::int32_t OID = 0;
  std::string className;
  // With forward slashes, as found below the searched folder (the folder's path first).
  std::string path;
  // The file's last access time, UTC.
  std::chrono::system_clock::time_point updateTime{};

  ClassFileDetails() = default;
  ClassFileDetails(std::string className, std::string path, std::chrono::system_clock::time_point updateTime)
      : className(std::move(className)), path(std::move(path)), updateTime(updateTime) {}

  static void Reflect(Engine::Reflection::TypeBuilder<ClassFileDetails>& t);
};

class ClassFileFinder {
 public:
  // The file names end with one of these.
  static constexpr std::string_view SourceExtensions[] = {".h", ".cpp"};

  // The file declaring a registered type: its short name and its namespace, the dotted
  // namespace written the C++ way (Vorn.Core.Actions -> Vorn::Core::Actions).
  static std::optional<ClassFileDetails> FindClassFile(const std::filesystem::path& folder,
                                                       const Engine::Reflection::TypeInfo& type);
  template <class T>
  static std::optional<ClassFileDetails> FindClassFile(const std::filesystem::path& folder) {
    return FindClassFile(folder, Engine::Reflection::Registry::Global().Require<T>());
  }
  // The last file, in walk order, in which both "class <className>" and "namespace
  // <classNamespace>" (whole words, any case, followed by white space or a colon) occur
  // exactly once in the code, comments left out (a closing "}  // namespace X" is no
  // second namespace). The names are regular-expression text, taken as given. None, with
  // the error "Failed to lookup class file for class <className>" logged, when no file
  // matches.
  static std::optional<ClassFileDetails> FindClassFile(const std::filesystem::path& folder, std::string_view className,
                                                       std::string_view classNamespace);

  // The files the last search collected, in walk order: a folder's own files before its
  // subfolders, each in the order the file system lists them.
  static const std::vector<std::string>& Files();
};

}  // namespace Vorn::Core::Base
