/*
 * Gives a storage test its own uniquely named directory for as long as the TempDirectory object
 * lives, with helpers that write and read whole files as raw bytes. If the directory can't be
 * made, the path stays empty and the destructor removes nothing.
 */
#pragma once
// A fresh directory under the system's temporary folder for one test, removed after it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <stdlib.h>

namespace Vorn::Testing {

class TempDirectory {
 public:
  TempDirectory() {
    // mkdtemp overwrites the six X characters in place, so it needs a mutable string, which is
    // stored only after success.
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-storage-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(std::string_view name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace Vorn::Testing
