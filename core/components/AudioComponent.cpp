/*
 * Offers an audio source, a clip and a pitch setting; Configure() insists on the source alone, so
 * an empty clip is accepted.
 */
#include "core/components/AudioComponent.h"

#include "engine/json/Json.h"
#include "engine/runtime/Errors.h"

namespace Vorn::Core::Components {

void AudioComponent::Configure() {
  if (!AudioSource) throw Engine::ConfigurationError("AudioSource not set");
}

void AudioComponent::Reflect(Base::NodeBuilder<AudioComponent>& t) {
  t.Base<Base::CoreComponent>().Group("Core");
  t.Field("AudioSource", &AudioComponent::AudioSource);
  t.Field("AudioClip", &AudioComponent::AudioClip);
  // RandomPitch is declared finite and at least 0, which is also its default.
  t.Field("RandomPitch", &AudioComponent::RandomPitch).With(Engine::Json::Finite()).AtLeast(0);
}

}  // namespace Vorn::Core::Components
