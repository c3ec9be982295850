#pragma once
// Changes scenes: asks the scene manager for the scene named SceneName, replacing every
// loaded scene, and follows the load with a routine owned by the entity (it ends early when
// the entity's object goes; the load goes on). The action returns at once.

#include <functional>
#include <string>

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "engine/runtime/Routine.h"

namespace Vorn::Engine {
class SceneLoad;
}

namespace Vorn::Core::Actions {

class LoadScene final : public Base::CoreAction {
 private:
  Base::Injected<Base::CoreEntity> _core;

 public:
  std::string SceneName;

  static void Reflect(Base::NodeBuilder<LoadScene>& t);

 protected:
  // False (logged) only when no scene manager runs; a name that names no scene is the
  // manager's to report, and the routine's first look ends it.
  bool Action() override;
};

namespace Detail {
// Requests `sceneName` and starts, on `core`, a routine that calls `progress` with the
// load's progress in the frame of the request and once per frame until the load is done,
// then `done` once if it succeeded. False when there is no scene manager to ask.
bool StartSceneLoad(Base::CoreEntity& core, const std::string& sceneName, const char* action,
                    std::function<void(float)> progress, std::function<void()> done);
}  // namespace Detail

}  // namespace Vorn::Core::Actions
