#pragma once
// The default analytics SDKs: every event becomes one JSON line. Events wait in a buffer
// until a send, which appends them all to the SDK's file (JsonLinesFile); without a file
// (a run that keeps nothing) a send keeps them in memory. A send the disk refuses keeps the
// events buffered for the next one and says so once; the buffer holds at most
// `maxBuffered` events, and beyond that the oldest go, counted in the log.
//
//   {"event":"level_start","time":"2025-05-01T12:00:00.250Z","values":{"level_count":1,...}}
//   {"event":"purchase","time":"...","parameters":{"adUnitIdentifier":"...","currency":"USD",...}}

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/sdk/AnalyticsSdk.h"
#include "analytics/sdk/JsonLinesFile.h"

namespace Vorn::KelvoAnalytics::Sdk {

struct JsonLinesOptions {
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Empty: the lines stay in memory (SentLines).
  std::filesystem::path file;
  std::size_t maxBuffered = 10000;
  // The wall clock of the "time" member; the system clock when empty.
  Clock clock;
};

// The buffer and the file behind one SDK.
class JsonLinesSink {
 public:
  JsonLinesSink(std::string what, JsonLinesOptions options);

  void Add(std::string line);
  // Appends what is buffered; true when nothing is left buffered.
  bool Send();

  std::size_t Buffered() const { return _buffer.size(); }
  // Lines sent without a file, oldest first.
  const std::vector<std::string>& SentLines() const { return _sent; }
  const std::filesystem::path& Path() const { return _options.file; }
  std::string Now() const;

 private:
  std::string _what;
  JsonLinesOptions _options;
  std::unique_ptr<JsonLinesFile> _file;
  std::deque<std::string> _buffer;
  std::vector<std::string> _sent;
  std::size_t _dropped = 0;
  bool _failing = false;
};

class JsonLinesAnalytics final : public AnalyticsSdk {
 public:
  explicit JsonLinesAnalytics(JsonLinesOptions options = {});

  void ReportEvent(std::string_view name, const EventParameters& parameters) override;
  void SendEventsBuffer() override { _sink.Send(); }

  JsonLinesSink& Sink() { return _sink; }
  const JsonLinesSink& Sink() const { return _sink; }

 private:
  JsonLinesSink _sink;
};

class JsonLinesRevenue final : public RevenueSdk {
 public:
  explicit JsonLinesRevenue(JsonLinesOptions options = {});

  // Buffers the event and sends at once: revenue is counted by the impression.
  void LogEvent(std::string_view name, const RevenueParameters& parameters) override;
  void Flush() override { _sink.Send(); }

  JsonLinesSink& Sink() { return _sink; }
  const JsonLinesSink& Sink() const { return _sink; }

 private:
  JsonLinesSink _sink;
};

}  // namespace Vorn::KelvoAnalytics::Sdk
