#pragma once
// Sound as the behaviour layer drives it: clips are data assets, a source plays them.
// Every play is kept in the source's recent history (for tests and tools) and handed to
// the installed audio output, which the window front end provides to make it audible;
// headless runs have none.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine {

class AudioClip : public Object {
 public:
  AudioClip() = default;
  explicit AudioClip(std::string name, float length = 1.0f) : Object(std::move(name)), length(length) {}
  float length = 1.0f;

  static void Reflect(Reflection::TypeBuilder<AudioClip>& t);
};

class AudioSource : public Component {
 public:
  struct Played {
    std::string clip;
    float volume;
    float pitch;
    bool oneShot = false;  // over whatever the source plays, rather than as its own clip
  };
  // How many plays History() keeps (the most recent); PlayCount() counts them all.
  static constexpr std::size_t HistoryLimit = 256;

  Ref<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnEnable = false;

  void Play();
  void Stop();
  // Plays `oneShot` once at the source's volume scaled by `volumeScale` and its pitch,
  // over what the source is playing. No clip: a warning and nothing played.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  bool IsPlaying() const { return _playing; }
  const std::deque<Played>& History() const { return _history; }
  std::uint64_t PlayCount() const { return _playCount; }

  static void Reflect(Reflection::TypeBuilder<AudioSource>& t);

 protected:
  void BecameEnabled() override {
    if (playOnEnable) Play();
  }
  void BecameDisabled() override;

 private:
  void Record(Played played);

  bool _playing = false;
  std::deque<Played> _history;
  std::uint64_t _playCount = 0;
};

// Where plays go to be heard. One per process, installed by the window front end (or a
// test); none by default.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const AudioSource& source, const AudioSource::Played& played) = 0;
  // The source stopped its own clip (one-shots play out).
  virtual void Stop(const AudioSource& source) {}

  static AudioOutput* Current();
  // Makes `output` the current one (null: none); returns the previous.
  static AudioOutput* Install(AudioOutput* output);
};

}  // namespace Vorn::Engine
