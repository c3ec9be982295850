/*
 * Turns elapsed time into a needle angle and tells listeners after each placement. One phase value
 * running from 0 up to 2 holds the whole back-and-forth motion; stopping leaves it untouched, so a
 * later start resumes from the same angle.
 */
#include "game/brumo/components/RewardDial.h"

#include <cmath>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Transform.h"

namespace Game::Brumo::Components {

float RewardDial::AngleAt(float phase) const {
  constexpr float pi = 3.14159265358979f;
  // Slow at both ends, fastest in the middle, as a swinging needle moves.
  const float share = (1.0f - std::cos(pi * phase)) * 0.5f;
  // With 180 and 360, phase 0.25 gives share 0.146 and 206.4 degrees; phases 0.5 and 1.5 both give
  // 270, once on each way.
  return fromAngle + (toAngle - fromAngle) * share;
}

void RewardDial::Place() {
  GetTransform().SetLocalEulerAngles({0, 0, AngleAt(_phase)});
}

void RewardDial::StartSwing() {
  if (_swinging) return;
  _swinging = true;
  // Placed before OnSwung fires, so a listener reads the angle of the current phase.
  Place();
  OnSwung.Invoke();
}

void RewardDial::StopSwing() {
  // A repeated stop fires no second OnStopped.
  if (!_swinging) return;
  _swinging = false;
  OnStopped.Invoke();
}

void RewardDial::BecameEnabled() {
  if (swingOnEnable) StartSwing();
}

void RewardDial::Update() {
  if (!_swinging) return;
  const Vorn::Engine::Application* app = App();
  if (!app) return;
  const float dt = unscaledTime ? app->GetTime().UnscaledDeltaTime() : app->GetTime().DeltaTime();
  // With sweepTime 1.2, a 0.3 s frame adds 0.25; 1.9 then wraps to 0.15. A non-finite step would
  // stay in the phase for good.
  if (sweepTime > 0 && std::isfinite(dt) && dt > 0) _phase = std::fmod(_phase + dt / sweepTime, 2.0f);
  Place();
  OnSwung.Invoke();
}

void RewardDial::Reflect(Vorn::Core::Base::NodeBuilder<RewardDial>& t) {
  namespace Json = Vorn::Engine::Json;
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo");
  t.Field("fromAngle", &RewardDial::fromAngle).With(Json::Finite());
  t.Field("toAngle", &RewardDial::toAngle).With(Json::Finite());
  t.Field("sweepTime", &RewardDial::sweepTime).Above(0);
  t.Field("unscaledTime", &RewardDial::unscaledTime);
  t.Field("swingOnEnable", &RewardDial::swingOnEnable);
  t.Input<&RewardDial::Swing, &RewardDial::StartSwing>("Swing");
  t.Input<&RewardDial::Stop, &RewardDial::StopSwing>("Stop");
  t.Output<&RewardDial::OnSwung>("OnSwung");
  t.Output<&RewardDial::OnStopped>("OnStopped");
  t.Internal(&RewardDial::_phase);
  t.Internal(&RewardDial::_swinging);
  t.Method<&RewardDial::StartSwing>("StartSwing");
  t.Method<&RewardDial::StopSwing>("StopSwing");
}

}  // namespace Game::Brumo::Components
