#pragma once
// Visual effect objects as data models: a particle system, a trail renderer and a
// post-processing volume. The behaviour layer sets them; the front end draws them.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/reflection/Registry.h"

namespace Vorn::Engine {

class ParticleSystem : public Component {
 public:
  bool playOnEnable = true;
  float duration = 1.0f;
  bool looping = false;
  int maxParticles = 100;
  Color startColor{1, 1, 1, 1};

  void Play() {
    _playing = true;
    ++_playCount;
  }
  void Stop() { _playing = false; }
  void Emit(int count) { _emitted += count; }
  bool IsPlaying() const { return _playing; }
  int PlayCount() const { return _playCount; }
  int Emitted() const { return _emitted; }

  static void Reflect(Reflection::TypeBuilder<ParticleSystem>& t);

 protected:
  void BecameEnabled() override {
    if (playOnEnable) Play();
  }

 private:
  bool _playing = false;
  int _playCount = 0;
  int _emitted = 0;
};

class TrailRenderer : public Component {
 public:
  float time = 5.0f;  // seconds a trail point lives
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  bool emitting = true;

  void Clear() { ++_clearCount; }
  int ClearCount() const { return _clearCount; }

  static void Reflect(Reflection::TypeBuilder<TrailRenderer>& t);

 private:
  int _clearCount = 0;
};

class Volume : public Component {
 public:
  float weight = 1.0f;
  float priority = 0.0f;
  bool isGlobal = true;

  static void Reflect(Reflection::TypeBuilder<Volume>& t);
};

}  // namespace Vorn::Engine
