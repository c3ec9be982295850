#pragma once
// A file of JSON lines that only ever grows by whole lines. Append writes its lines with
// one write and syncs them to the disk before it reports success, so what an append
// reported stays after a kill or a power cut. A kill inside a write can tear only the line
// being written, at a page boundary of the file where the kernel stops a dying writer, and
// only at the very end of the file; opening the file again cuts that tail off before
// anything is appended. A write the disk refuses (full, too large, an I/O error) is taken
// back, so a failed append leaves the file as it was.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Vorn::KelvoAnalytics::Sdk {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  bool IsOpen() const { return _fd >= 0; }

  // Appends `lines`, each ending in '\n'. Opens the file first when it is not open (creating
  // its folder). False, with `failure` saying why, when the lines are not in the file.
  bool Append(std::string_view lines, std::string& failure);
  // Bytes cut off the end of the file when it was last opened (a line torn by a kill).
  std::uint64_t CutOffAtOpen() const { return _cutOff; }

 private:
  bool Open(std::string& failure);
  void Close();

  std::filesystem::path _path;
  int _fd = -1;
  std::uint64_t _cutOff = 0;
};

}  // namespace Vorn::KelvoAnalytics::Sdk
