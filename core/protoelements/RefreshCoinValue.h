#pragma once
// A coin label that was to count up to `value` over `actionTime` seconds. Its step is not
// built: running it raises NotImplementedError, so a graph that relies on it stops loudly.

#include "core/base/CoreAction.h"
#include "engine/ui/UiText.h"

namespace Vorn::Core::Packages::ProtoElements {

class RefreshCoinValue final : public Base::CoreAction {
 public:
  std::int32_t value = 0;
  Engine::Ref<Engine::Ui::UiText> text;
  float actionTime = 1.0f;

  static void Reflect(Base::NodeBuilder<RefreshCoinValue>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Packages::ProtoElements
