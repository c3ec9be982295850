#pragma once
// What the tests of the layers with adverts and analytics add to each World: the process-
// wide state of those layers as in a fresh process, and a fresh set of SDKs (the simulated
// network with its defaults, analytics kept in memory) for as long as the world lives. A
// test that wants other SDKs installs its own ScopedServices on top.

#include <memory>

#include "analytics/Register.h"
#include "analytics/sdk/Services.h"
#include "support/World.h"

namespace Vorn::Testing {

struct AnalyticsWorldState {
  struct Reset {
    Reset() { Analytics::ResetProcessState(); }
    ~Reset() { Analytics::ResetProcessState(); }
  };
  Reset reset;
  KelvoAnalytics::Sdk::ScopedServices services;
};

inline void AddAnalyticsLayer() {
  AddWorldLayer({nullptr, [](World&) -> std::shared_ptr<void> { return std::make_shared<AnalyticsWorldState>(); }});
}

}  // namespace Vorn::Testing
