#pragma once
// A straight bar: its value shortens a fill rectangle from the right. The rectangle's
// width and upper-right offset are taken once, when the bar is created; value 1 restores
// them, value 0 puts the right edge on the left edge. The left, bottom and top edges never
// move. Scene loaders and presenters write ProgressValue and progressTextMultiplier.

#include <string>
#include <vector>

#include "core/base/CoreComponent.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace Vorn::Core::Packages::ProtoElements {

class ProgressBar final : public Base::CoreComponent {
  // First among the fields, as the stored form orders them.
  Engine::Ref<Engine::Ui::UiRect> _progressBarAmountTransform;

 public:
  Engine::Ref<Engine::Ui::UiText> progressValueText;
  float progressValue = 0.0f;
  // The number a full bar shows.
  float progressTextMultiplier = 100.0f;
  bool animateProgress = false;
  float animationTime = 0.5f;
  Engine::EventList<> onChangeValue;
  Base::OutputCorePort ValueChanged;

  // The fill rectangle; required.
  Engine::Ui::UiRect* ProgressBarAmountTransform() const { return _progressBarAmountTransform.Get(); }
  void SetProgressBarAmountTransform(Engine::Ui::UiRect* rect) { _progressBarAmountTransform.Reset(rect); }

  float ProgressValue() const { return progressValue; }
  // Records the old value, stores `value` clamped to [0, 1], fires ValueChanged and then
  // invokes onChangeValue, also when the value stays the same.
  void SetProgressValue(float value);
  float PreviousValue() const { return _previousValue; }
  void Add(float value) { SetProgressValue(progressValue + value); }
  float InitialWidth() const { return _initialWidth; }
  Engine::Vec2 InitialOffsetMax() const { return _initialOffsetMax; }

  void SetProgressPosition(float value);
  void SetProgressText(const std::string& text);

  void CheckSettings(std::vector<Engine::Reflection::SettingProblem>& problems);
  static void Reflect(Base::NodeBuilder<ProgressBar>& t);

 protected:
  void Configure() override;

 private:
  float _initialWidth = 0.0f;
  float _previousValue = 0.0f;
  Engine::Vec2 _initialOffsetMax{0.0f, 0.0f};
};

}  // namespace Vorn::Core::Packages::ProtoElements
