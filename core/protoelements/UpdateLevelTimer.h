#pragma once
// A level timer label that was to show the game clock as "{0:00}:{1:00}". Its step is not
// built: running it raises NotImplementedError, so a graph that relies on it stops loudly.

#include "core/base/CoreAction.h"
#include "engine/ui/UiText.h"

namespace Vorn::Core::Packages::ProtoElements {

class UpdateLevelTimer final : public Base::CoreAction {
 public:
  Engine::Ref<Engine::Ui::UiText> timerTextValue;

  static void Reflect(Base::NodeBuilder<UpdateLevelTimer>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Packages::ProtoElements
