#include "analytics/sdk/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Sdk {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Where the last whole line ends (the byte after its '\n'), reading back from the end in
// blocks; 0 when the file holds no '\n' at all.
bool LastLineEnd(int fd, off_t size, off_t& end, std::string& failure) {
  constexpr off_t block = 64 * 1024;
  std::vector<char> buffer(static_cast<std::size_t>(block));
  off_t at = size;
  while (at > 0) {
    const off_t from = at > block ? at - block : 0;
    const auto want = static_cast<std::size_t>(at - from);
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = pread(fd, buffer.data() + got, want - got, from + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure = n < 0 ? Reason(errno) : "the file shrank while it was read";
        return false;
      }
      got += static_cast<std::size_t>(n);
    }
    for (std::size_t i = want; i-- > 0;) {
      if (buffer[i] == '\n') {
        end = from + static_cast<off_t>(i) + 1;
        return true;
      }
    }
    at = from;
  }
  end = 0;
  return true;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
  Close();
}

void JsonLinesFile::Close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
}

bool JsonLinesFile::Open(std::string& failure) {
  std::error_code ec;
  if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
  if (ec) {
    failure = "its folder cannot be made: " + ec.message();
    return false;
  }
  // Non-blocking, so a FIFO put where the file belongs is refused rather than waited on.
  const int fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    failure = Reason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    failure = "it is not a regular file";
    ::close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, O_APPEND);
  _cutOff = 0;
  if (st.st_size > 0) {
    off_t end = 0;
    if (!LastLineEnd(fd, st.st_size, end, failure)) {
      ::close(fd);
      return false;
    }
    if (end < st.st_size) {
      if (ftruncate(fd, end) != 0 || fdatasync(fd) != 0) {
        failure = "its torn last line cannot be cut off: " + Reason(errno);
        ::close(fd);
        return false;
      }
      _cutOff = static_cast<std::uint64_t>(st.st_size - end);
      Engine::Log::Warning("Analytics file " + _path.string() + ": cut off " + std::to_string(_cutOff) +
                           " bytes after its last whole line, left by a send that was cut short");
    }
  }
  _fd = fd;
  return true;
}

bool JsonLinesFile::Append(std::string_view lines, std::string& failure) {
  if (lines.empty()) return true;
  if (_fd < 0 && !Open(failure)) return false;
  struct stat st {};
  if (fstat(_fd, &st) != 0) {
    failure = Reason(errno);
    Close();
    return false;
  }
  const off_t before = st.st_size;
  std::size_t written = 0;
  int error = 0;
  while (written < lines.size()) {
    const ssize_t n = ::write(_fd, lines.data() + written, lines.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && fdatasync(_fd) != 0) error = errno;
  if (error == 0) return true;
  failure = Reason(error);
  // Take the lines back so the file ends on a whole line and a later send does not repeat
  // what got in. Should that fail too, the file is opened afresh next time, which cuts a
  // torn tail off.
  if (written > 0 && (ftruncate(_fd, before) != 0 || fdatasync(_fd) != 0)) {
    failure += "; what was written could not be taken back (" + Reason(errno) + ")";
    Close();
  }
  return false;
}

}  // namespace Vorn::KelvoAnalytics::Sdk
