#include "core/actions/LoadSceneWithBar.h"

#include "core/actions/LoadScene.h"

namespace Vorn::Core::Actions {

bool LoadSceneWithBar::Action() {
  // The bar is held weakly: it may go with the old scene while the load runs.
  Engine::Ref<Packages::ProtoElements::ProgressBar> bar(&*_progressBar);
  return Detail::StartSceneLoad(
      *_core, SceneName, "LoadSceneWithBar",
      [bar](float progress) {
        if (auto* b = bar.Get()) b->SetProgressValue(progress);
      },
      [bar] {
        if (auto* b = bar.Get()) b->SetProgressValue(1.0f);
      });
}

void LoadSceneWithBar::Reflect(Base::NodeBuilder<LoadSceneWithBar>& t) {
  t.Base<Base::CoreAction>().Group("Core");
  t.Field("_core", &LoadSceneWithBar::_core).Private();
  t.Field("_progressBar", &LoadSceneWithBar::_progressBar).Private();
  t.Parameter("SceneName", &LoadSceneWithBar::SceneName);
}

}  // namespace Vorn::Core::Actions
