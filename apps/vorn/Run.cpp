/*
 * Reads window sizes and runs a scene session whose log goes to the caller's stream. Run copies
 * its options into the session's, swaps the log sinks for a StreamSink while the session runs,
 * then puts the earlier sinks back and returns the session's status.
 */
#include <charconv>
#include <memory>
#include <ostream>

#include "Tool.h"
#include "apps/session/Session.h"
#include "engine/runtime/Log.h"

namespace Vorn::Tool {

namespace {

// Holds the stream by reference, so the stream must outlive the sink.
class StreamSink final : public Engine::LogSink {
 public:
  explicit StreamSink(std::ostream& out) : _out(out) {}
  void Write(Engine::LogLevel level, std::string_view text) override {
    _out << "[" << Engine::ToString(level) << "] " << text << "\n";
  }

 private:
  std::ostream& _out;
};

}  // namespace

bool ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  const auto first = std::from_chars(text.data(), text.data() + x, w);
  const auto second = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // Parsing stops at the first character that is no digit, so both ends are checked: "540x960"
  // passes, while "540x960px" and "1x2x3" fail.
  if (first.ec != std::errc() || first.ptr != text.data() + x || second.ec != std::errc() ||
      second.ptr != text.data() + text.size()) {
    return false;
  }
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  // Written only after the checks pass, so a failed parse leaves the caller's values alone.
  width = w;
  height = h;
  return true;
}

int Run(const RunOptions& options, std::ostream& out) {
  RegisterTypes();
  Session::Options session;
  session.scene = options.scene;
  session.contentRoot = options.contentRoot;
  session.dataDir = options.dataDir;
  session.seconds = options.seconds;
  session.secondsGiven = options.secondsGiven;
  session.frameTime = options.frameTime;
  session.seed = options.seed;
  session.window = options.window;
  session.width = options.width;
  session.height = options.height;
  session.title = "Vorn: " + options.scene;
  session.sound = options.sound;
  session.screenshot = options.screenshot;
  session.at = options.at;
  session.adNetworkFile = options.adNetworkFile;
  session.adNetworkOverrides = options.adNetworkOverrides;
  const auto previous = Engine::Log::Sinks();
  Engine::Log::SetSinks({std::make_shared<StreamSink>(out)});
  const int status = Session::Run(session);
  Engine::Log::SetSinks(previous);
  return status;
}

}  // namespace Vorn::Tool
