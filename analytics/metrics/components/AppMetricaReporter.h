#pragma once
// Sends the analytics events of its scene object: report actions of the entity fill its
// ordered parameter map and call ReportEvent, which hands name and map to the analytics
// SDK and asks it to send at once. Also measures the time since the last level start on
// the unscaled clock (one timer for the whole run) and tells whether the device reaches a
// network.

#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/sdk/AnalyticsSdk.h"
#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"

namespace Vorn::KelvoAnalytics::Components {

class AppMetricaReporter final : public Core::Base::CoreComponent {
 public:
  bool debugLog = false;
  Core::Base::InputCorePort RequestReport;
  Core::Base::OutputCorePort OnReportRequested;
  Core::Base::OutputCorePort OnReported;
  Sdk::EventParameters eventParameters;

  // The unscaled clock at the last ResetTimer, shared by every reporter of the run.
  static float _resetTime;
  static void ResetProcessState() { _resetTime = 0; }

  void ReportEvent(std::string_view eventName);
  void ResetTimer();
  // Whole seconds on the unscaled clock since the last ResetTimer, truncated.
  std::int32_t ElapsedTime() const;
  bool InternetStatus() const;
  void OnRequestReportInvoke() { OnReportRequested.Invoke(); }

  static void Reflect(Core::Base::NodeBuilder<AppMetricaReporter>& t);

 protected:
  void Configure() override;

 private:
  double UnscaledClock() const;
};

}  // namespace Vorn::KelvoAnalytics::Components
