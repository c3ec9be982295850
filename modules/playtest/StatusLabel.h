#pragma once
// Tells the player how the level stands, in a text label of the user interface: what to do
// while it runs, and once it is over how it ended, with how many times the level was
// finished so far. Show rewrites the label; wire it to the start and to the level
// handler's StatusChanged (after whatever raises the counter).

#include <string>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/runtime/Object.h"
#include "engine/ui/UiText.h"
#include "modules/levels/models/LevelStateScriptableModel.h"
#include "modules/resources/models/QuantitativeResourceScriptableModel.h"

namespace Vorn::Playtest::Components {

class StatusLabel final : public Core::Base::CoreComponent {
 public:
  Engine::Ref<Engine::Ui::UiText> text;
  Engine::Ref<LevelLogic::Models::LevelStateScriptableModel> levelState;
  // Optional: without it the finished line leaves the count out.
  Engine::Ref<QuantitativeResource::Models::QuantitativeResourceScriptableModel> counter;
  Core::Base::InputCorePort Show;

  void OnShow();
  // What Show writes.
  std::string Line() const;

  static void Reflect(Core::Base::NodeBuilder<StatusLabel>& t);

 protected:
  void Configure() override;
};

}  // namespace Vorn::Playtest::Components
