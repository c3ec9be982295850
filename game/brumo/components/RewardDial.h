#pragma once
// Swings the reward dial's needle: the object's rotation about z goes back and forth
// between fromAngle and toAngle like a pendulum, one way in sweepTime seconds, firing
// OnSwung after every move (the claim label follows it) until StopSwing, which fires
// OnStopped and leaves the needle where it stands: that angle sets the multiplier. Swings
// from the moment it is enabled when swingOnEnable is set. Unscaled time by default, so a
// game that stops its clock at the level end still shows the needle moving.

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"

namespace Game::Brumo::Components {

class RewardDial final : public Vorn::Core::Base::CoreComponent {
 public:
  float fromAngle = 180;
  float toAngle = 360;
  float sweepTime = 1.2f;
  bool unscaledTime = true;
  bool swingOnEnable = true;
  Vorn::Core::Base::InputCorePort Swing;
  Vorn::Core::Base::InputCorePort Stop;
  Vorn::Core::Base::OutputCorePort OnSwung;
  Vorn::Core::Base::OutputCorePort OnStopped;

  void StartSwing();
  void StopSwing();
  bool IsSwinging() const { return _swinging; }
  // The needle's angle for the swing's phase (0 at fromAngle, 1 at toAngle, 2 back).
  float AngleAt(float phase) const;

  static void Reflect(Vorn::Core::Base::NodeBuilder<RewardDial>& t);

 protected:
  void BecameEnabled() override;
  void Update() override;

 private:
  void Place();

  float _phase = 0;
  bool _swinging = false;
};

}  // namespace Game::Brumo::Components
