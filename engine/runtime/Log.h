#pragma once
// The engine's log: three levels, pluggable sinks. Everything that reports goes through
// here, so tests capture lines by installing a CapturingSink.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Engine {

enum class LogLevel { Information, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[info] text" lines to standard error.
class ConsoleSink final : public LogSink {
 public:
  explicit ConsoleSink(LogLevel minimum = LogLevel::Information) : _minimum(minimum) {}
  void Write(LogLevel level, std::string_view text) override;

 private:
  LogLevel _minimum;
};

// Keeps every line for inspection.
class CapturingSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
  const std::vector<LogLine>& Lines() const { return _lines; }
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<LogLine> _lines;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Information, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Replaces every sink; an empty list silences the log.
  static void SetSinks(std::vector<std::shared_ptr<LogSink>> sinks);
  static std::vector<std::shared_ptr<LogSink>> Sinks();
};

// Installs a capturing sink for its lifetime and restores the previous sinks after.
class ScopedLogCapture {
 public:
  explicit ScopedLogCapture(bool keepOtherSinks = false);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CapturingSink& operator*() { return *_sink; }
  CapturingSink* operator->() { return _sink.get(); }

 private:
  std::shared_ptr<CapturingSink> _sink;
  std::vector<std::shared_ptr<LogSink>> _previous;
};

}  // namespace Vorn::Engine
