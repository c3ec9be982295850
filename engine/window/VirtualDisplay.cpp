#include "engine/window/VirtualDisplay.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::Engine::Window {

namespace {

bool FindProgram(const std::string& name, std::string& path) {
  const char* env = std::getenv("PATH");
  std::string dirs = env ? env : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      path = candidate;
      return true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  std::string xvfb;
  if (!FindProgram("Xvfb", xvfb)) {
    _problem = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    _problem = std::string("cannot make a pipe for Xvfb: ") + std::strerror(errno);
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string displayFd = std::to_string(fds[1]);
  const pid_t pid = fork();
  if (pid < 0) {
    _problem = std::string("cannot start Xvfb: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    // A process that dies without stopping its display (a crashed test) takes it along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    // The server's own chatter (font path warnings) would drown the test output.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    // -displayfd: the server takes the first free display number and writes it to the pipe
    // once it accepts clients.
    execl(xvfb.c_str(), "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          "+extension", "GLX", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  // The server answers within a second on an idle machine; a loaded CI machine gets more.
  for (int waited = 0; waited < 20000;) {
    const int ready = poll(&wait, 1, 250);
    waited += 250;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      continue;
    }
    char buffer[32];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    _problem = "Xvfb did not start (no display number reported)";
    return;
  }
  _pid = pid;
  _name = ":" + number;
  if (const char* previous = std::getenv("DISPLAY")) {
    _hadDisplay = true;
    _previousDisplay = previous;
  }
  // A Wayland session would win over the virtual X display in SDL.
  if (const char* previous = std::getenv("WAYLAND_DISPLAY")) {
    _hadWayland = true;
    _previousWayland = previous;
    unsetenv("WAYLAND_DISPLAY");
  }
  setenv("DISPLAY", _name.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
  if (_pid <= 0) return;
  kill(_pid, SIGTERM);
  waitpid(_pid, nullptr, 0);
  if (_hadDisplay) {
    setenv("DISPLAY", _previousDisplay.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  if (_hadWayland) setenv("WAYLAND_DISPLAY", _previousWayland.c_str(), 1);
}

}  // namespace Vorn::Engine::Window
