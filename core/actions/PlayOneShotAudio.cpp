#include "core/actions/PlayOneShotAudio.h"

#include "core/actions/Support.h"
#include "engine/runtime/Application.h"

namespace Vorn::Core::Actions {

bool PlayOneShotAudio::Action() {
  Components::AudioComponent& audio = *_audioComponent;
  Engine::AudioSource& source = Detail::Required(audio.AudioSource, "AudioSource not set");
  const float spread = audio.RandomPitch;
  // The pitch stays on the source: later plays of the same source hear it too.
  source.pitch = 1.0f + Detail::AppOf(audio, "PlayOneShotAudio").GetRandom().Range(-spread, spread);
  source.PlayOneShot(audio.AudioClip.Get());
  return true;
}

void PlayOneShotAudio::Reflect(Base::NodeBuilder<PlayOneShotAudio>& t) {
  t.Base<Base::CoreAction>().Group("Core");
  t.Field("_audioComponent", &PlayOneShotAudio::_audioComponent).Private();
}

}  // namespace Vorn::Core::Actions
