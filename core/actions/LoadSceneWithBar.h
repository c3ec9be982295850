#pragma once
// LoadScene with a progress bar: the injected bar shows the load's progress in the frame of
// the request and in every frame after, and is full once the new scene is in (seen only
// when the bar's object is kept across loads, as a loading overlay is).

#include <string>

#include "core/base/CoreAction.h"
#include "core/base/CoreEntity.h"
#include "core/protoelements/ProgressBar.h"

namespace Vorn::Core::Actions {

class LoadSceneWithBar final : public Base::CoreAction {
 private:
  Base::Injected<Base::CoreEntity> _core;
  Base::Injected<Packages::ProtoElements::ProgressBar> _progressBar;

 public:
  std::string SceneName;

  static void Reflect(Base::NodeBuilder<LoadSceneWithBar>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
