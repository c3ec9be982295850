/*
 * Ages and emits particles, lays and expires trail points, and registers the reflected fields of
 * these effects and of the volume. Both frame steps drop what has expired before they add
 * anything, so a new particle or point is not aged in the frame that makes it. Update emits
 * through Emit, so the particle cap holds for steady emission and bursts alike.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"

namespace Vorn::Engine {

// --- particles ---------------------------------------------------------------------------

void ParticleSystem::Play() {
  _playing = true;
  _playTime = 0;
  // Dropping the owed fraction keeps a new run from starting with part of a particle left over
  // from the last one.
  _emitDebt = 0;
  ++_playCount;
}

int ParticleSystem::Emit(int count) {
  // With maxParticles at 100 and 95 alive, Emit(10) adds 5; a negative count, or a cap lowered
  // below the live count, adds none.
  const int room = std::max(0, maxParticles - ParticleCount());
  const int n = std::clamp(count, 0, room);
  const Vec3 at = OwnerOrNull() ? GetTransform().Position() : Vec3(0);
  for (int i = 0; i < n; ++i) _particles.push_back({at, 0});
  _emitted += n;
  return n;
}

void ParticleSystem::Update() {
  const float dt = App() ? App()->GetTime().DeltaTime() : 0.0f;
  const float lifetime = startLifetime;
  for (Particle& p : _particles) p.age += dt;
  // The negated test also removes everything when the lifetime is NaN. It runs before the playing
  // check, so particles still die after Stop.
  std::erase_if(_particles, [lifetime](const Particle& p) { return !(p.age < lifetime); });
  if (!_playing) return;

  // The part of this frame that lies inside the duration emits.
  float emitTime = dt;
  _playTime += dt;
  if (!looping && _playTime >= duration) {
    // With a duration of 1, 0.9 s played and a frame of 0.25 s, the play time reaches 1.15, so
    // only 0.1 s of the frame emits.
    emitTime = std::max(0.0f, dt - (_playTime - duration));
    _playing = false;
  }
  if (emissionRate > 0 && std::isfinite(emissionRate)) {
    _emitDebt += emissionRate * emitTime;
    const float whole = std::floor(_emitDebt);
    // At 10 a second and 0.25 s frames the debt is 2.5: 2 are emitted and 0.5 carries over, so the
    // next frame emits 3.
    _emitDebt -= whole;
    Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
  }
}

void ParticleSystem::Reflect(Reflection::TypeBuilder<ParticleSystem>& t) {
  t.Base<Component>();
  t.Field("playOnEnable", &ParticleSystem::playOnEnable);
  t.Field("duration", &ParticleSystem::duration).With(Json::Finite()).AtLeast(0);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("maxParticles", &ParticleSystem::maxParticles).AtLeast(0);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("startLifetime", &ParticleSystem::startLifetime).With(Json::Finite()).AtLeast(0);
  t.Field("emissionRate", &ParticleSystem::emissionRate).With(Json::Finite()).AtLeast(0);
  t.InternalFrom(&ParticleSystem::_playing);
  t.Method<&ParticleSystem::Play>("Play");
  t.Method<&ParticleSystem::Stop>("Stop");
  t.Method<&ParticleSystem::Clear>("Clear");
}

// --- trails ------------------------------------------------------------------------------

void TrailRenderer::Clear() {
  _points.clear();
  ++_clearCount;
}

void TrailRenderer::LateUpdate() {
  const double now = App() ? App()->GetTime().GameTime() : 0.0;
  // A lifetime that is not a positive number keeps no point at all.
  const double lifetime = time > 0 ? time : 0.0;
  while (!_points.empty() && !(now - _points.front().laid < lifetime)) _points.pop_front();
  if (!emitting || !(lifetime > 0)) return;
  const Vec3 here = GetTransform().Position();
  // Distance is taken from the last laid point, not the last frame, so slow movement adds up: at
  // 0.04 a frame and a minimum of 0.1, the third frame lays one.
  if (!_points.empty() && glm::distance(here, _points.back().position) < minVertexDistance) return;
  _points.push_back({here, now});
  if (_points.size() > MaxPoints) _points.pop_front();
}

void TrailRenderer::Reflect(Reflection::TypeBuilder<TrailRenderer>& t) {
  t.Base<Component>();
  t.Field("time", &TrailRenderer::time).With(Json::Finite()).AtLeast(0);
  t.Field("startWidth", &TrailRenderer::startWidth).With(Json::Finite()).AtLeast(0);
  t.Field("endWidth", &TrailRenderer::endWidth).With(Json::Finite()).AtLeast(0);
  t.Field("emitting", &TrailRenderer::emitting);
  t.Field("minVertexDistance", &TrailRenderer::minVertexDistance).With(Json::Finite()).AtLeast(0);
  t.Field("color", &TrailRenderer::color);
  t.Field("endColor", &TrailRenderer::endColor);
  t.InternalFrom(&TrailRenderer::_clearCount);
  t.Method<&TrailRenderer::Clear>("Clear");
}

// --- volumes -----------------------------------------------------------------------------

void Volume::Reflect(Reflection::TypeBuilder<Volume>& t) {
  t.Base<Component>();
  // Code that sets weight directly bypasses this range and relies on EffectiveWeight to clamp.
  t.Field("weight", &Volume::weight).With(Json::Finite()).Range(0, 1);
  t.Field("priority", &Volume::priority).With(Json::Finite());
  t.Field("isGlobal", &Volume::isGlobal);
}

}  // namespace Vorn::Engine
