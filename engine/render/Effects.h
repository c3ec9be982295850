#pragma once
// Visual effect objects as data models: a particle system, a trail renderer and a
// post-processing volume. The behaviour layer sets them and the frame loop ages their
// particles and trail points; the front end draws what they hold.

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace Vorn::Engine {

// Emits particles at its object's position: `emissionRate` a second while it plays (for
// `duration` seconds, or for ever when `looping`), and bursts through Emit. Each particle
// lives `startLifetime` seconds of game time; at most `maxParticles` live at once.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;
    float age = 0;
  };

  bool playOnEnable = true;
  float duration = 1.0f;
  bool looping = false;
  int maxParticles = 100;
  Color startColor{1, 1, 1, 1};
  float startLifetime = 1.0f;
  float emissionRate = 10.0f;

  // Starts emitting from the beginning of its duration; particles alive stay.
  void Play();
  // Stops emitting; live particles play out (Clear() removes them at once).
  void Stop() { _playing = false; }
  // Emits `count` particles at once, playing or not; what would pass maxParticles is
  // dropped. Returns how many were emitted.
  int Emit(int count);
  // Removes every live particle.
  void Clear() { _particles.clear(); }

  bool IsPlaying() const { return _playing; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  int PlayCount() const { return _playCount; }
  // Particles emitted since creation, by emission and bursts.
  int Emitted() const { return _emitted; }

  static void Reflect(Reflection::TypeBuilder<ParticleSystem>& t);

 protected:
  void BecameEnabled() override {
    if (playOnEnable) Play();
  }
  void Update() override;

 private:
  bool _playing = false;
  int _playCount = 0;
  int _emitted = 0;
  float _playTime = 0;
  float _emitDebt = 0;  // fractions of a particle owed by the emission rate
  std::vector<Particle> _particles;
};

// Leaves a trail of points behind its moving object: a point each time the object has
// moved `minVertexDistance` from the last one, each point living `time` seconds of game
// time after it was laid.
class TrailRenderer : public Component {
 public:
  struct Point {
    Vec3 position;
    double laid = 0;  // game time
  };
  // A trail never holds more points than this; the oldest go first.
  static constexpr std::size_t MaxPoints = 4096;

  float time = 5.0f;  // seconds a trail point lives
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  bool emitting = true;
  float minVertexDistance = 0.1f;
  // The colour at the newest point, fading to `endColor` at the oldest.
  Color color{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};

  // Removes every point of the trail.
  void Clear();
  int ClearCount() const { return _clearCount; }
  const std::deque<Point>& Points() const { return _points; }
  std::size_t PointCount() const { return _points.size(); }

  static void Reflect(Reflection::TypeBuilder<TrailRenderer>& t);

 protected:
  void LateUpdate() override;

 private:
  int _clearCount = 0;
  std::deque<Point> _points;
};

// A post-processing volume; the front end blends its effects in by EffectiveWeight().
class Volume : public Component {
 public:
  float weight = 1.0f;
  float priority = 0.0f;
  bool isGlobal = true;

  // `weight` clamped to 0..1; 0 when it is not a number.
  float EffectiveWeight() const { return weight > 0 ? (weight < 1 ? weight : 1.0f) : 0.0f; }

  static void Reflect(Reflection::TypeBuilder<Volume>& t);
};

}  // namespace Vorn::Engine
