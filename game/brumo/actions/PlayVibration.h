#pragma once
// Plays the haptics library's preset patterns from a graph: each input port one preset.
// Executing the action itself does nothing.

#include "core/base/CoreAction.h"

namespace Vorn::Game::Quarn2::Actions {

class PlayVibration final : public Vorn::Core::Base::CoreAction {
 public:
  Vorn::Core::Base::InputCorePort Selection;
  Vorn::Core::Base::InputCorePort Success;
  Vorn::Core::Base::InputCorePort Warning;
  Vorn::Core::Base::InputCorePort Failure;
  Vorn::Core::Base::InputCorePort Light;
  Vorn::Core::Base::InputCorePort Medium;
  Vorn::Core::Base::InputCorePort Heavy;
  Vorn::Core::Base::InputCorePort Rigid;
  Vorn::Core::Base::InputCorePort Soft;

  void PlaySelectionVibration();
  void PlaySuccessVibration();
  void PlayWarningVibration();
  void PlayFailureVibration();
  void PlayLightVibration();
  void PlayMediumVibration();
  void PlayHeavyVibration();
  void PlayRigidVibration();
  void PlaySoftVibration();

  static void Reflect(Vorn::Core::Base::NodeBuilder<PlayVibration>& t);

 protected:
  bool Action() override { return true; }
};

}  // namespace Vorn::Game::Quarn2::Actions
