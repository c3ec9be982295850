/*
 * Copies the evolution data to the bar and the label, then announces it. Each refresh reads the
 * current values afresh and keeps no copy, so one call after several changes is enough.
 */
#include "modules/evolution/EvolutionPresenter.h"

#include <string>

#include "engine/runtime/Errors.h"

namespace Vorn::EvolutionSystem::Components {

// The data is not checked here: SetEvolutionData may supply it later, and OnRefresh throws without
// it.
void EvolutionPresenter::Configure() {
  if (!levelBar) throw Engine::ConfigurationError("levelBar is not set");
  if (!level) throw Engine::ConfigurationError("level is not set");
}

void EvolutionPresenter::OnRefresh() {
  EvolutionDataComponent* data = _evolutionDataComponent.Get();
  if (!data) throw Engine::ConfigurationError("_evolutionDataComponent is not set");
  if (auto* bar = levelBar.Get()) {
    // The multiplier first: the bar's text actions run on its ValueChanged.
    bar->progressTextMultiplier = static_cast<float>(data->pointsForNextLevel);
    // At 3 of 5 points the bar gets 0.6, which the multiplier 5 turns back into 3.
    bar->SetProgressValue(data->Progress());
  }
  // Checked again because the label can be destroyed after Configure; the rest of the refresh
  // still runs.
  if (auto* label = level.Get()) label->SetText(std::to_string(data->currentLevel));
  Refreshed.Invoke();
  onRefresh.Invoke();
}

void EvolutionPresenter::Reflect(Core::Base::NodeBuilder<EvolutionPresenter>& t) {
  using P = EvolutionPresenter;
  t.Base<Core::Base::CoreComponent>().Group("EvolutionSystem");
  t.Field("_evolutionDataComponent", &P::_evolutionDataComponent).Private().Stored();
  t.Field("levelBar", &P::levelBar);
  t.Field("level", &P::level);
  t.Field("onRefresh", &P::onRefresh);
  t.Input<&P::Refresh, &P::OnRefresh>("Refresh");
  t.Output<&P::Refreshed>("Refreshed");
  t.Method<&P::OnRefresh>("OnRefresh");
}

}  // namespace Vorn::EvolutionSystem::Components
