#pragma once
// The common part of the bars that draw themselves (the radial bar): a value in [0, 1]
// that records the value before it and announces every write, a reset request, and the
// animation settings the refresh actions read. Setting the value never redraws the bar;
// a graph connects ValueChanged to a refresh action and a text action.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"

namespace Vorn::Core::Packages::ProtoElements {

class BaseProgressBar : public Base::CoreComponent {
 public:
  float progressValue = 0.0f;
  bool animateProgress = false;
  float animationTime = 0.5f;
  Engine::EventList<> onChangeValue;
  Base::InputCorePort ResetRequest;
  Base::OutputCorePort ValueChanged;
  Base::OutputCorePort OnResetRequest;

  float ProgressValue() const { return progressValue; }
  // Records the old value, stores `value` clamped to [0, 1], fires ValueChanged and then
  // invokes onChangeValue, also when the value stays the same.
  void SetProgressValue(float value);
  float PreviousValue() const { return _previousValue; }
  void Add(float value) { SetProgressValue(progressValue + value); }

  // Fires OnResetRequest; nothing else.
  void CallResetRequest() { OnResetRequest.Invoke(); }

  // Draws the bar at `value`.
  virtual void SetProgressPosition(float value) = 0;
  virtual void SetProgressText(const std::string& text) = 0;

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Base::NodeBuilder<BaseProgressBar>& t);

 private:
  float _previousValue = 0.0f;
};

// Shared by both bars: the value stored by a write of `value` (clamped; not a number
// becomes 0, with a warning naming the bar).
float ClampProgress(float value, const Engine::Component& bar);

// The settings check of both bars (ProgressBar and those built on BaseProgressBar), on
// their fields of the same names: a value outside [0, 1] is clamped, an animation of no
// length while animateProgress is on gets the default 0.5 s.
template <class Bar>
void CheckBarSettings(Bar& bar, std::vector<Engine::Reflection::SettingProblem>& problems) {
  if (!(bar.progressValue >= 0.0f && bar.progressValue <= 1.0f)) {
    problems.push_back({"progressValue", "a progress value lies between 0 and 1, found " +
                                             std::to_string(bar.progressValue) + "; it is clamped"});
    bar.progressValue = std::isnan(bar.progressValue) ? 0.0f : std::clamp(bar.progressValue, 0.0f, 1.0f);
  }
  if (bar.animateProgress && !(bar.animationTime > 0.0f)) {
    problems.push_back(
        {"animationTime", "the animation time must be greater than 0 while animateProgress is on, found " +
                              std::to_string(bar.animationTime) + "; 0.5 is kept"});
    bar.animationTime = 0.5f;
  }
}

}  // namespace Vorn::Core::Packages::ProtoElements
