#include "engine/render/Effects.h"

namespace Vorn::Engine {

void ParticleSystem::Reflect(Reflection::TypeBuilder<ParticleSystem>& t) {
  t.Name("Vorn.Engine.ParticleSystem").Base<Component>();
  t.Field("playOnEnable", &ParticleSystem::playOnEnable);
  t.Field("duration", &ParticleSystem::duration);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("startColor", &ParticleSystem::startColor);
}

void TrailRenderer::Reflect(Reflection::TypeBuilder<TrailRenderer>& t) {
  t.Name("Vorn.Engine.TrailRenderer").Base<Component>();
  t.Field("time", &TrailRenderer::time);
  t.Field("startWidth", &TrailRenderer::startWidth);
  t.Field("endWidth", &TrailRenderer::endWidth);
  t.Field("emitting", &TrailRenderer::emitting);
}

void Volume::Reflect(Reflection::TypeBuilder<Volume>& t) {
  t.Name("Vorn.Engine.Volume").Base<Component>();
  t.Field("weight", &Volume::weight);
  t.Field("priority", &Volume::priority);
  t.Field("isGlobal", &Volume::isGlobal);
}

}  // namespace Vorn::Engine
