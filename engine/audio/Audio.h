#pragma once
// Sound as the behaviour layer drives it: clips are data assets, a source plays them.
// Headless runs keep a record of what was played; the window front end makes it audible.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/reflection/Registry.h"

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
  };

  Ref<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnEnable = false;

  void Play();
  void Stop() { _playing = false; }
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  bool IsPlaying() const { return _playing; }
  const std::vector<Played>& History() const { return _history; }

  static void Reflect(Reflection::TypeBuilder<AudioSource>& t);

 protected:
  void BecameEnabled() override {
    if (playOnEnable) Play();
  }
  void BecameDisabled() override { _playing = false; }

 private:
  bool _playing = false;
  std::vector<Played> _history;
};

}  // namespace Vorn::Engine
