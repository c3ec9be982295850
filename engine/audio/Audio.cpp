/*
 * Turns play and stop requests on a source into history entries and calls on the installed output.
 * Play and PlayOneShot both end in Record, which stores the play before passing it on, so a run
 * without an output still counts it. The playing state belongs to the source's own clip; one-shots
 * leave it untouched.
 */
#include "engine/audio/Audio.h"

#include "engine/json/Json.h"
#include "engine/runtime/Log.h"

namespace Vorn::Engine {
namespace {

AudioOutput*& InstalledOutput() {
  static AudioOutput* output = nullptr;
  return output;
}

}  // namespace

AudioOutput* AudioOutput::Current() {
  return InstalledOutput();
}

AudioOutput* AudioOutput::Install(AudioOutput* output) {
  AudioOutput* previous = InstalledOutput();
  InstalledOutput() = output;
  return previous;
}

void AudioSource::Play() {
  if (!clip) return;
  _playing = true;
  Record({clip->Name(), volume, pitch, false});
}

void AudioSource::Stop() {
  // Disabling an idle source ends here, so the output hears nothing of it.
  if (!_playing) return;
  _playing = false;
  if (AudioOutput* output = AudioOutput::Current()) output->Stop(*this);
}

void AudioSource::BecameDisabled() {
  Stop();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!Engine::IsAlive(oneShot)) {
    Log::Warning("PlayOneShot on " + Describe() + ": no clip to play");
    return;
  }
  // A source volume of 0.5 with a scale of 0.5 is recorded as 0.25.
  Record({oneShot->Name(), volume * volumeScale, pitch, true});
}

void AudioSource::Record(Played played) {
  ++_playCount;
  _history.push_back(std::move(played));
  // Only the oldest entry goes, so back() below is still the play just added.
  if (_history.size() > HistoryLimit) _history.pop_front();
  if (AudioOutput* output = AudioOutput::Current()) output->Play(*this, _history.back());
}

void AudioClip::Reflect(Reflection::TypeBuilder<AudioClip>& t) {
  t.Base<Object>();
  t.Field("length", &AudioClip::length).AtLeast(0);
}

void AudioSource::Reflect(Reflection::TypeBuilder<AudioSource>& t) {
  t.Base<Component>();
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume).With(Json::Finite()).Range(0, 1);
  t.Field("pitch", &AudioSource::pitch).With(Json::Finite()).Above(0);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnEnable", &AudioSource::playOnEnable);
  t.InternalFrom(&AudioSource::_playing);
  t.Method<&AudioSource::Play>("Play");
  t.Method<&AudioSource::Stop>("Stop");
}

}  // namespace Vorn::Engine
