#pragma once
// Hands an audio source and a clip to the sound actions.
// The setting is made in the scene editor; creation fails loudly when it is empty.

#include "core/base/CoreComponent.h"
#include "engine/audio/Audio.h"

namespace Vorn::Core::Components {

class AudioComponent final : public Base::CoreComponent {
 public:
  Engine::Ref<Engine::AudioSource> AudioSource;
  Engine::Ref<Engine::AudioClip> AudioClip;
  float RandomPitch = 0;

  static void Reflect(Base::NodeBuilder<AudioComponent>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Components
