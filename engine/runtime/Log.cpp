/*
 * Sends each line to the current sinks, held in one shared list behind a mutex. Writers work from
 * a copy of that list, so the lock covers the list and not the sinks' own work. A scoped capture
 * swaps the whole list for its lifetime and puts the saved one back at the end.
 */
#include "engine/runtime/Log.h"

#include <algorithm>
#include <cstdio>

namespace Vorn::Engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleSink>()};
};

// Built on first use, so code that logs during static initialisation finds the mutex and the
// console sink ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Information: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void ConsoleSink::Write(LogLevel level, std::string_view text) {
  if (level < _minimum) return;
  // String views need not end in a null, so each is printed with its length as the precision.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
               static_cast<int>(text.size()), text.data());
}

void CapturingSink::Write(LogLevel level, std::string_view text) {
  _lines.push_back({level, std::string(text)});
}

std::vector<std::string> CapturingSink::Texts() const {
  std::vector<std::string> out;
  for (const auto& line : _lines) out.push_back(line.text);
  return out;
}

std::vector<std::string> CapturingSink::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : _lines) {
    if (line.level == level) out.push_back(line.text);
  }
  return out;
}

bool CapturingSink::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1, and an empty fragment
// matches every line.
std::size_t CapturingSink::Count(std::string_view fragment) const {
  return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

void Log::Write(LogLevel level, std::string_view text) {
  // Copy the sinks so a sink may log or change the sink list without deadlocking.
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(State().mutex);
    sinks = State().sinks;
  }
  // The copied pointers keep the sinks alive here, so one removed meanwhile can still receive this
  // line.
  for (const auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetSinks(std::vector<std::shared_ptr<LogSink>> sinks) {
  std::lock_guard lock(State().mutex);
  State().sinks = std::move(sinks);
}

std::vector<std::shared_ptr<LogSink>> Log::Sinks() {
  std::lock_guard lock(State().mutex);
  return State().sinks;
}

ScopedLogCapture::ScopedLogCapture(bool keepOtherSinks)
    : _sink(std::make_shared<CapturingSink>()), _previous(Log::Sinks()) {
  std::vector<std::shared_ptr<LogSink>> sinks;
  if (keepOtherSinks) sinks = _previous;
  sinks.push_back(_sink);
  Log::SetSinks(std::move(sinks));
}

// Restores the list saved at construction, so sinks added meanwhile are dropped and nested
// captures must end in reverse order.
ScopedLogCapture::~ScopedLogCapture() {
  Log::SetSinks(std::move(_previous));
}

}  // namespace Vorn::Engine
