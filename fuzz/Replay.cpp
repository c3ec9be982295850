// Replays fuzz corpora without libFuzzer: every file named on the command line, or found
// in a folder named there, is fed to the target's entry function once. A crash fails the
// test; the corpus holds the seeds and every input a fuzzer once found harmful. As with
// libFuzzer's -timeout=N, an input that runs longer than N seconds (10 by default) fails
// the replay too, so a slow path is noticed as surely as a crash.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// What the alarm reports, written out before each input so that the signal handler
// makes only async-signal-safe calls.
char report[4200];
unsigned budgetSeconds = 10;

void OnAlarm(int) {
  // Nothing can be done if the write fails.
  const ssize_t written = ::write(STDERR_FILENO, report, std::strlen(report));
  static_cast<void>(written);
  ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument.rfind("-timeout=", 0) == 0) {
      budgetSeconds = static_cast<unsigned>(std::strtoul(argv[i] + 9, nullptr, 10));
      continue;
    }
    const std::filesystem::path path(argument);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.push_back(path);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  std::signal(SIGALRM, OnAlarm);
  double slowest = 0;
  std::string slowestName;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::snprintf(report, sizeof report, "input %s (%zu bytes) ran longer than its budget of %u s (-timeout)\n",
                  file.c_str(), bytes.size(), budgetSeconds);
    const auto start = std::chrono::steady_clock::now();
    ::alarm(budgetSeconds);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ::alarm(0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowestName = file.filename().string();
    }
  }
  std::printf("replayed %zu inputs within %u s each; the slowest, %s, took %.3f s\n", files.size(), budgetSeconds,
              slowestName.c_str(), slowest);
  return 0;
}
