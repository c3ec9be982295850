#include "engine/audio/Audio.h"

namespace Vorn::Engine {

void AudioSource::Play() {
  if (!clip) return;
  _playing = true;
  _history.push_back({clip->Name(), volume, pitch});
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!Engine::IsAlive(oneShot)) return;
  _history.push_back({oneShot->Name(), volume * volumeScale, pitch});
}

void AudioClip::Reflect(Reflection::TypeBuilder<AudioClip>& t) {
  t.Name("Vorn.Engine.AudioClip").Base<Object>();
  t.Field("length", &AudioClip::length);
}

void AudioSource::Reflect(Reflection::TypeBuilder<AudioSource>& t) {
  t.Name("Vorn.Engine.AudioSource").Base<Component>();
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnEnable", &AudioSource::playOnEnable);
}

}  // namespace Vorn::Engine
