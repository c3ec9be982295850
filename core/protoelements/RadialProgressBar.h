#pragma once
// A round bar: its value is the fill amount of an image (usually a radial fill).

#include "core/protoelements/BaseProgressBar.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Vorn::Core::Packages::ProtoElements {

class RadialProgressBar final : public BaseProgressBar {
  // First among the fields, as the stored form orders them.
  Engine::Ref<Engine::Ui::UiImage> _progressBarAmountImage;

 public:
  Engine::Ref<Engine::Ui::UiText> progressValueText;
  float progressTextMultiplier = 100.0f;

  // The fill image; required.
  Engine::Ui::UiImage* ProgressBarAmountImage() const { return _progressBarAmountImage.Get(); }
  void SetProgressBarAmountImage(Engine::Ui::UiImage* image) { _progressBarAmountImage.Reset(image); }

  void SetProgressPosition(float value) override;
  void SetProgressText(const std::string& text) override;

  static void Reflect(Base::NodeBuilder<RadialProgressBar>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Core::Packages::ProtoElements
