#pragma once
// Sound through SDL audio: every play of an audio source becomes a voice mixed into one
// output stream. The game ships no sound files; each clip is synthesised from its name
// ("coin": two rising notes, "pop": a falling chirp, anything else: a short blip) at the
// play's pitch, and kept for the next play.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"

namespace Vorn::Engine::Window {

// Mono samples in [-1, 1] at `sampleRate`. `length` of zero or less takes the sound's own
// length; a higher pitch is higher and shorter.
std::vector<float> SynthesiseClip(std::string_view name, float length, float pitch, int sampleRate);

class SynthAudio final : public AudioOutput {
 public:
  static constexpr int SampleRate = 48000;
  // At most this many plays sound at once; a new one past it replaces the oldest.
  static constexpr std::size_t MaxVoices = 16;

  // Null with `problem` when SDL audio has no device to open.
  static std::unique_ptr<SynthAudio> Open(std::string& problem);
  ~SynthAudio() override;
  SynthAudio(const SynthAudio&) = delete;
  SynthAudio& operator=(const SynthAudio&) = delete;

  void Play(const AudioSource& source, const AudioSource::Played& played) override;
  void Stop(const AudioSource& source) override;
  std::uint64_t Plays() const { return _plays; }
  std::size_t Voices() const;

  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    std::size_t at = 0;
    float volume = 1.0f;
    const AudioSource* source = nullptr;
    bool oneShot = false;
  };

 private:
  SynthAudio() = default;
  static void Mix(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t _device = 0;
  std::vector<Voice> _voices;  // touched by the audio thread under the device lock
  std::map<std::pair<std::string, int>, std::shared_ptr<const std::vector<float>>> _clips;
  std::uint64_t _plays = 0;
};

}  // namespace Vorn::Engine::Window
