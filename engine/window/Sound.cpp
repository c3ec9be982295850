#include "engine/window/Sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace Vorn::Engine::Window {

namespace {

// The ALSA library writes its own lines to the terminal when there is no sound card, a
// page of them for one failed open; the failure itself comes back through SDL and is
// said once. Its error handler is set to one that says nothing, through the library SDL
// itself loads, so nothing links it.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  static const bool done = [] {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!library) return true;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a symbol looked up by name.
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (set) set(&SayNothing);
    return true;
  }();
  (void)done;
}

constexpr float Pi = 3.14159265358979f;

enum class Kind { Blip, Pop, Coin };

// Coin words are tested first, so "CoinPop" is a Coin. The lambda takes unsigned char because
// std::tolower is undefined for negative values.
Kind KindOf(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("coin") != std::string::npos || lower.find("reward") != std::string::npos) return Kind::Coin;
  if (lower.find("pop") != std::string::npos || lower.find("merge") != std::string::npos) return Kind::Pop;
  return Kind::Blip;
}

}  // namespace

std::vector<float> SynthesiseClip(std::string_view name, float length, float pitch, int sampleRate) {
  const Kind kind = KindOf(name);
  // The negated test also catches NaN: zero and NaN become 0.05, a negative pitch becomes 1, and
  // the division below never sees zero.
  if (!(pitch > 0.05f)) pitch = pitch < 0.0f ? 1.0f : 0.05f;
  float seconds = kind == Kind::Coin ? 0.28f : kind == Kind::Pop ? 0.14f : 0.1f;
  // A clip's length in the game data is how long the sound plays; synthesised sounds
  // stay short so that a long clip does not drone.
  if (length > 0.0f) seconds = std::min(length, 1.5f);
  // The 1.5 second cap comes before this division, so a long clip at pitch 0.5 lasts 3 seconds. A
  // blip at pitch 2 lasts 0.05 seconds, 2400 samples at 48000.
  seconds /= pitch;
  const auto count = static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(sampleRate)));
  std::vector<float> out(count);
  // Phase is summed sample by sample rather than computed from t, so the wave does not jump where
  // the frequency changes.
  float phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    const float u = static_cast<float>(i) / static_cast<float>(count);
    float frequency = 880.0f;
    float wave = 0;
    // A few milliseconds of attack and release keep the edges from clicking.
    const float edge = std::min({1.0f, t / 0.004f, (1.0f - u) * seconds / 0.004f});
    switch (kind) {
      case Kind::Blip:
        frequency = 880.0f;
        phase += 2 * Pi * frequency * pitch / static_cast<float>(sampleRate);
        wave = std::sin(phase) * std::exp(-u * 4.0f);
        break;
      case Kind::Pop:
        frequency = 650.0f - 500.0f * u;
        phase += 2 * Pi * frequency * pitch / static_cast<float>(sampleRate);
        wave = std::sin(phase) * (1.0f - u);
        break;
      case Kind::Coin: {
        frequency = u < 0.3f ? 987.8f : 1318.5f;
        phase += 2 * Pi * frequency * pitch / static_cast<float>(sampleRate);
        // Softened square: bright like a coin, without the harshness of a true one.
        const float s = std::sin(phase);
        // The decay restarts at u = 0.3, which strikes the second note afresh.
        wave = std::tanh(s * 3.0f) * 0.6f * std::exp(-(u < 0.3f ? u / 0.3f : (u - 0.3f) / 0.7f) * 3.0f);
        break;
      }
    }
    // At half scale, two clips at full volume still sum to no more than 1 in Mix.
    out[i] = std::clamp(wave * edge * 0.5f, -1.0f, 1.0f);
  }
  return out;
}

std::unique_ptr<SynthAudio> SynthAudio::Open(std::string& problem) {
  QuietenAlsa();
  // The audio subsystem counts its starts: each output holds one and gives it back.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SynthAudio> audio(new SynthAudio());
  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SynthAudio::Mix;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  audio->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio->_device == 0) {
    problem = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(audio->_device, 0);
  return audio;
}

SynthAudio::~SynthAudio() {
  if (AudioOutput::Current() == this) AudioOutput::Install(nullptr);
  if (_device) {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SynthAudio::Play(const AudioSource& source, const AudioSource::Played& played) {
  float length = 0.0f;
  if (!played.oneShot && source.clip && source.clip->Name() == played.clip) length = source.clip->length;
  // Pitches are keyed in thousandths: 1.0 and 1.0004 both give 1000 and share one clip.
  const int pitchKey = static_cast<int>(std::lround(played.pitch * 1000.0f));
  auto& clip = _clips[{played.clip + "#" + std::to_string(length), pitchKey}];
  if (!clip) {
    // Synthesis runs before the lock is taken, so it does not hold up the audio thread.
    clip = std::make_shared<const std::vector<float>>(SynthesiseClip(played.clip, length, played.pitch, SampleRate));
  }
  Voice voice{clip, 0, std::clamp(played.volume, 0.0f, 1.0f), &source, played.oneShot};
  SDL_LockAudioDevice(_device);
  // Voices are appended and erased in order, so the front one is the oldest.
  if (_voices.size() >= MaxVoices) _voices.erase(_voices.begin());
  _voices.push_back(std::move(voice));
  SDL_UnlockAudioDevice(_device);
  ++_plays;
}

void SynthAudio::Stop(const AudioSource& source) {
  SDL_LockAudioDevice(_device);
  // One-shots of the same source play on to their end.
  std::erase_if(_voices, [&](const Voice& v) { return v.source == &source && !v.oneShot; });
  SDL_UnlockAudioDevice(_device);
}

std::size_t SynthAudio::Voices() const {
  SDL_LockAudioDevice(_device);
  const std::size_t n = _voices.size();
  SDL_UnlockAudioDevice(_device);
  return n;
}

// SDL holds the device lock during the callback, so nothing is locked here.
void SynthAudio::Mix(void* self, std::uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SynthAudio*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float);
  std::fill(out, out + frames, 0.0f);
  for (Voice& voice : audio._voices) {
    const std::vector<float>& samples = *voice.samples;
    // Finished voices are erased below, so `at` stays below the clip's size and the subtraction
    // cannot wrap.
    const std::size_t n = std::min(frames, samples.size() - voice.at);
    for (std::size_t i = 0; i < n; ++i) out[i] += samples[voice.at + i] * voice.volume;
    voice.at += n;
  }
  std::erase_if(audio._voices, [](const Voice& v) { return v.at >= v.samples->size(); });
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace Vorn::Engine::Window
