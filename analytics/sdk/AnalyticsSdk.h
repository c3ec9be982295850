#pragma once
// The two analytics SDKs as the game sees them. The mobile analytics SDK takes named events
// with an ordered map of values, buffers them and sends the buffer on request; the revenue
// SDK logs purchase-type events with named string or number parameters. The defaults write
// JSON lines (JsonLinesAnalytics); an adapter to a real SDK sits behind the same calls.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Vorn::KelvoAnalytics::Sdk {

// A value of an analytics event: text, a 32-bit integer or a truth value.
using EventValue = std::variant<std::string, std::int32_t, bool>;

// Named values in the order they were added; a name added again replaces its value where
// it stands.
class EventParameters {
 public:
  using Entry = std::pair<std::string, EventValue>;

  void Add(std::string name, EventValue value);
  void Clear() { _entries.clear(); }
  bool Empty() const { return _entries.empty(); }
  std::size_t Size() const { return _entries.size(); }
  const std::vector<Entry>& Entries() const { return _entries; }
  // The value of `name`, or null.
  const EventValue* Find(std::string_view name) const;

  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // Buffers one event.
  virtual void ReportEvent(std::string_view name, const EventParameters& parameters) = 0;
  // Sends what is buffered now. Sending has no result for the caller: a failure is the
  // SDK's to report and retry.
  virtual void SendEventsBuffer() = 0;
};

// A parameter of a revenue event: text or a 64-bit number.
using RevenueValue = std::variant<std::string, double>;
using RevenueParameters = std::vector<std::pair<std::string, RevenueValue>>;

class RevenueSdk {
 public:
  // The SDK's own name of a purchase event.
  static constexpr std::string_view PurchaseEvent = "purchase";

  virtual ~RevenueSdk() = default;
  virtual void LogEvent(std::string_view name, const RevenueParameters& parameters) = 0;
  // Sends what is buffered now (the frame loop asks on pause and at quit).
  virtual void Flush() = 0;
};

}  // namespace Vorn::KelvoAnalytics::Sdk
