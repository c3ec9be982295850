/*
 * Turns analytics and revenue events into JSON lines and passes them through a bounded buffer to a
 * file or to memory. An event is stamped with the time, dumped to one line and added to the sink;
 * a send then takes the whole buffer at once. The drop count and the failing flag last from one
 * send to the next, so an outage is logged when it starts and when it ends, not per event. Nothing
 * here locks, so calls on one sink must not overlap.
 */
#include "analytics/sdk/JsonLinesAnalytics.h"

#include <cstdio>
#include <ctime>

#include "engine/json/Json.h"
#include "engine/runtime/Log.h"

namespace Vorn::KelvoAnalytics::Sdk {

namespace {

std::string Iso8601(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  // Rounds down for times before 1970 too, so the milliseconds stay within 0 to 999. For -250 ms,
  // (-250 - 999) / 1000 is -1 and the remainder is 750; plain division would give 0 and -250.
  const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  const auto milli = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0: May 2025 is held as 125 and 4.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milli);
  return text;
}

// Indent -1 keeps the dump on one line. The replace handler writes U+FFFD for bad bytes, where the
// default one would throw.
std::string Line(const Engine::Json::Value& json) {
  // Control characters and invalid UTF-8 in outside text must not break a line apart.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

// The search keeps names unique, so the first match in Find is the only one.
void EventParameters::Add(std::string name, EventValue value) {
  for (auto& entry : _entries) {
    if (entry.first == name) {
      entry.second = std::move(value);
      return;
    }
  }
  _entries.emplace_back(std::move(name), std::move(value));
}

// The pointer reaches into the vector: a later Add or Clear can invalidate it.
const EventValue* EventParameters::Find(std::string_view name) const {
  for (const auto& entry : _entries) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

// --- JsonLinesSink -----------------------------------------------------------------------

JsonLinesSink::JsonLinesSink(std::string what, JsonLinesOptions options)
    : _what(std::move(what)), _options(std::move(options)) {
  // With a limit of 0, Add would drop every line before a send could see it.
  if (_options.maxBuffered == 0) _options.maxBuffered = 1;
  // This only stores the path. The file is opened by the first Append, so a bad path shows up at a
  // send.
  if (!_options.file.empty()) _file = std::make_unique<JsonLinesFile>(_options.file);
}

std::string JsonLinesSink::Now() const {
  return Iso8601(_options.clock ? _options.clock() : std::chrono::system_clock::now());
}

void JsonLinesSink::Add(std::string line) {
  _buffer.push_back(std::move(line));
  if (_buffer.size() <= _options.maxBuffered) return;
  // Lines come in one at a time, so dropping one restores the limit. The old count is tested
  // below, so only the first drop since the last reset warns.
  _buffer.pop_front();
  if (_dropped++ == 0) {
    Engine::Log::Warning(_what + ": more than " + std::to_string(_options.maxBuffered) +
                         " events wait to be sent; the oldest are dropped until a send succeeds");
  }
}

bool JsonLinesSink::Send() {
  if (_buffer.empty()) return true;
  if (!_file) {
    for (auto& line : _buffer) _sent.push_back(std::move(line));
    _buffer.clear();
    return true;
  }
  // One string for one Append, so a single result decides for the whole batch. The buffer is
  // cleared only after success, which keeps unsent events in their order.
  std::string lines;
  for (const auto& line : _buffer) lines += line;
  std::string failure;
  if (!_file->Append(lines, failure)) {
    if (!_failing) {
      Engine::Log::Warning(_what + ": cannot write to " + _file->Path().string() + ": " + failure + "; " +
                           std::to_string(_buffer.size()) +
                           " events stay buffered and go with the next send; the game goes on");
    }
    _failing = true;
    return false;
  }
  // Drops can also happen with no failed send, when too many events arrive between two sends:
  // 10003 events against a limit of 10000 report 3 dropped here.
  if (_failing || _dropped > 0) {
    Engine::Log::Info(_what + ": events reach " + _file->Path().string() + " again" +
                      (_dropped > 0 ? "; " + std::to_string(_dropped) + " older events were dropped meanwhile" : ""));
  }
  // Clearing both lets the next outage be announced again.
  _failing = false;
  _dropped = 0;
  _buffer.clear();
  return true;
}

// --- the two SDKs ------------------------------------------------------------------------

JsonLinesAnalytics::JsonLinesAnalytics(JsonLinesOptions options) : _sink("Analytics", std::move(options)) {}

// The time is taken when the event is reported, so one that waits through failed sends keeps its
// own time.
void JsonLinesAnalytics::ReportEvent(std::string_view name, const EventParameters& parameters) {
  Engine::Json::Value values = Engine::Json::Value::object();
  for (const auto& [key, value] : parameters) {
    // The visit stores each value under its own type, so numbers and truth values are not written
    // as text.
    std::visit([&values, &key](const auto& v) { values[key] = v; }, value);
  }
  Engine::Json::Value line = Engine::Json::Value::object();
  line["event"] = std::string(name);
  line["time"] = _sink.Now();
  line["values"] = std::move(values);
  _sink.Add(Line(line));
}

JsonLinesRevenue::JsonLinesRevenue(JsonLinesOptions options) : _sink("Revenue analytics", std::move(options)) {}

// A name given twice keeps the last value, and a number that is not finite is dumped as null. If
// the send fails, the event stays buffered and goes with the next one.
void JsonLinesRevenue::LogEvent(std::string_view name, const RevenueParameters& parameters) {
  Engine::Json::Value values = Engine::Json::Value::object();
  for (const auto& [key, value] : parameters) {
    std::visit([&values, &key](const auto& v) { values[key] = v; }, value);
  }
  Engine::Json::Value line = Engine::Json::Value::object();
  line["event"] = std::string(name);
  line["time"] = _sink.Now();
  line["parameters"] = std::move(values);
  _sink.Add(Line(line));
  _sink.Send();
}

}  // namespace Vorn::KelvoAnalytics::Sdk
