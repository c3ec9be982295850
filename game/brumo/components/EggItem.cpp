#include "game/brumo/components/EggItem.h"

#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/runtime/Errors.h"

namespace Game::Brumo::Components {

void EggItem::Open() {
  // The port first: the hatch chain runs before anything bound in the inspector hears of it.
  if (withBrumo) {
    SimpleOpen.Invoke();
    onSimpleEggOpen.Invoke();
  } else {
    BonusOpen.Invoke();
    onBonusEggOpen.Invoke();
  }
}

void EggItem::FirstFrame() {
  if (withBrumo) return;
  // An empty list has no look to pick: the bonus egg cannot be drawn as one. It is an
  // index error as for any empty list, with a message that says which egg and why.
  if (_eggMaterials.empty()) {
    throw std::out_of_range(Describe() + ": _eggMaterials is empty; a bonus egg needs at least one material");
  }
  auto* renderer = _eggMesh.Get();
  if (!renderer) throw Vorn::Engine::ConfigurationError(Describe() + ": _eggMesh is not set");
  auto* app = App();
  const int pick = app ? app->GetRandom().Range(0, static_cast<int>(_eggMaterials.size())) : 0;
  renderer->SetMaterial(_eggMaterials[static_cast<std::size_t>(pick)].Get());
}

void EggItem::CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems) {
  const auto* board = placeholderListHandler.Get();
  if (!board) return;
  const std::int32_t slots = board->SlotsUnderBoard();
  if (idx < slots) return;
  problems.push_back({"idx", "slot " + std::to_string(idx) + " is not on the board '" + board->Owner().Name() +
                                 "', which has " + std::to_string(slots) + " slots; 0 is kept"});
  idx = 0;
}

void EggItem::Reflect(Vorn::Core::Base::NodeBuilder<EggItem>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo").With(
      Vorn::Engine::Reflection::SettingsCheck::Of<&EggItem::CheckSettings>());
  t.Field("placeholderListHandler", &EggItem::placeholderListHandler);
  t.Field("_eggMesh", &EggItem::_eggMesh).Private().Stored();
  t.Field("withBrumo", &EggItem::withBrumo);
  t.Field("_eggMaterials", &EggItem::_eggMaterials).Private().Stored();
  t.Field("idx", &EggItem::idx).AtLeast(0);
  t.Field("onBonusEggOpen", &EggItem::onBonusEggOpen);
  t.Field("onSimpleEggOpen", &EggItem::onSimpleEggOpen);
  t.Output<&EggItem::BonusOpen>("BonusOpen");
  t.Output<&EggItem::SimpleOpen>("SimpleOpen");
  t.Method<&EggItem::Open>("Open");
  t.Internal(&EggItem::_hatched);
}

}  // namespace Game::Brumo::Components
