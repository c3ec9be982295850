#pragma once
// Counts the game's launches in the preference store, once per run, and tells graphs
// whether this run is the very first one. The state is the run's, shared by every checker;
// the first checker created takes the count and writes it durably at once, so a crash
// later in the first run does not make the next run a first launch again.

#include <cstdint>
#include <string_view>

#include "core/base/CoreComponent.h"

namespace Vorn::LaunchCounter::Components {

class LaunchChecker final : public Core::Base::CoreComponent {
 public:
  // The preference store key of the number of launches so far.
  static constexpr std::string_view CounterKey = "LaunchCounter";

  // Launches before this one, as read from the store.
  static std::int32_t LaunchCount() { return _launchCount; }
  // True in the first run, until a graph resets it.
  static bool FirstLaunch() { return _firstLaunch; }

  static void CheckLaunchCount();
  static void ResetFirstLaunch() { _firstLaunch = false; }

  static void Reflect(Core::Base::NodeBuilder<LaunchChecker>& t);

 protected:
  void Configure() override;
  void Destroying() override;

 private:
  static bool _checked;
  static std::int32_t _launchCount;
  static bool _firstLaunch;
};

}  // namespace Vorn::LaunchCounter::Components
