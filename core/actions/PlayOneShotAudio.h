#pragma once
// Plays the injected AudioComponent's clip once on its source, over whatever the source
// is playing, at a pitch varied by up to the component's RandomPitch either way.

#include "core/base/CoreAction.h"
#include "core/components/AudioComponent.h"

namespace Vorn::Core::Actions {

class PlayOneShotAudio final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<PlayOneShotAudio>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::AudioComponent> _audioComponent;
};

}  // namespace Vorn::Core::Actions
