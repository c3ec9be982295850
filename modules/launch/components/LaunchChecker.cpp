#include "modules/launch/components/LaunchChecker.h"

#include <limits>

#include "core/orm/Storage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace Vorn::LaunchCounter::Components {

bool LaunchChecker::_checked = false;
std::int32_t LaunchChecker::_launchCount = 0;
bool LaunchChecker::_firstLaunch = false;

void LaunchChecker::CheckLaunchCount() {
  if (_checked) return;
  auto& store = Core::Packages::ScriptableORM::CurrentPreferenceStore();
  _launchCount = store.GetInt(CounterKey, 0);
  _checked = true;
  _firstLaunch = _launchCount == 0;
  // The stored count is taken as it is; only its increment must not wrap.
  const std::int32_t next = _launchCount == std::numeric_limits<std::int32_t>::max() ? _launchCount : _launchCount + 1;
  if (!store.SetInt(CounterKey, next) || !store.Save()) {
    Engine::Log::Error("LaunchCounter could not be written to the preference store");
  }
}

void LaunchChecker::Configure() {
  // Scenes change only through the scene manager; without one there is nothing to survive.
  if (Engine::Application* app = App()) {
    if (auto* scenes = app->GetSystem<Engine::SceneManager>()) scenes->KeepAcrossLoads(Owner());
  }
  CheckLaunchCount();
}

void LaunchChecker::Destroying() {
  _checked = false;
  _launchCount = 0;
  _firstLaunch = false;
}

void LaunchChecker::Reflect(Core::Base::NodeBuilder<LaunchChecker>& t) {
  t.Base<Core::Base::CoreComponent>().Group("Launch Counter");
}

}  // namespace Vorn::LaunchCounter::Components
