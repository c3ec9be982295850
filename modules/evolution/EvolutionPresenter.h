#pragma once
// Shows an evolution on the user interface: Refresh writes the level's share of points to
// a progress bar (whose multiplier becomes the points per level, so its text reads in
// points) and the level number to a label, then fires Refreshed and onRefresh. Wire the
// data's onPointsChanged and onLevelChanged to OnRefresh, or a graph to Refresh.

#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "core/protoelements/ProgressBar.h"
#include "engine/events/EventList.h"
#include "engine/runtime/Object.h"
#include "engine/ui/UiText.h"
#include "modules/evolution/EvolutionDataComponent.h"

namespace Vorn::EvolutionSystem::Components {

class EvolutionPresenter final : public Core::Base::CoreComponent {
  // First among the fields, as the stored form orders them.
  Engine::Ref<EvolutionDataComponent> _evolutionDataComponent;

 public:
  Engine::Ref<Core::Packages::ProtoElements::ProgressBar> levelBar;
  Engine::Ref<Engine::Ui::UiText> level;
  Engine::EventList<> onRefresh;
  Core::Base::InputCorePort Refresh;
  Core::Base::OutputCorePort Refreshed;

  EvolutionDataComponent* EvolutionData() const { return _evolutionDataComponent.Get(); }
  void SetEvolutionData(EvolutionDataComponent* data) { _evolutionDataComponent.Reset(data); }

  // Bar and label from the data (ConfigurationError "_evolutionDataComponent is not set"
  // without it), then Refreshed, then onRefresh.
  void OnRefresh();

  static void Reflect(Core::Base::NodeBuilder<EvolutionPresenter>& t);

 protected:
  // "levelBar is not set", else "level is not set".
  void Configure() override;
};

}  // namespace Vorn::EvolutionSystem::Components
