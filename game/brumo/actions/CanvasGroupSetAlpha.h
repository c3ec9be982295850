#pragma once
// Sets a canvas group's alpha (fading a panel in or out in one step).

#include "core/base/CoreAction.h"
#include "engine/ui/CanvasGroup.h"

namespace Game::Brumo::Actions {

class CanvasGroupSetAlpha final : public Vorn::Core::Base::CoreAction {
 public:
  Vorn::Engine::Ref<Vorn::Engine::Ui::CanvasGroup> canvasGroup;
  float alpha = 1.0f;

  static void Reflect(Vorn::Core::Base::NodeBuilder<CanvasGroupSetAlpha>& t);

 protected:
  bool Action() override;
};

}  // namespace Game::Brumo::Actions
