#pragma once
// An egg on the merge board. It remembers its placeholder index (its entry in the
// premium-egg record) and whether it holds a creature at once (a regular egg) or only
// after the open-egg offer succeeds (a bonus egg); opening it tells the egg's graph which
// of the two chains to run.

#include <cstdint>
#include <vector>

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "engine/events/EventList.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "modules/merge/components/PlaceholderListHandler.h"

namespace Game::Brumo::Components {

class EggItem final : public Vorn::Core::Base::CoreComponent {
 public:
  // The board the egg sits on; set by whoever places the egg.
  Vorn::Engine::Ref<Vorn::DragMergeMatch::Components::PlaceholderListHandler> placeholderListHandler;
  // The egg's visible mesh; a bonus egg draws it with one of _eggMaterials.
  Vorn::Engine::Ref<Vorn::Engine::MeshRenderer> _eggMesh;
  // True: a regular egg holding a creature; false: a bonus egg.
  bool withBrumo = true;
  // The looks of bonus eggs, one chosen at random on the egg's first frame.
  std::vector<Vorn::Engine::Ref<Vorn::Engine::Material>> _eggMaterials;
  // The placeholder index of the egg: its entry in the premium-egg record's eggsOnMap.
  std::int32_t idx = 0;
  Vorn::Engine::EventList<> onBonusEggOpen;
  Vorn::Engine::EventList<> onSimpleEggOpen;
  Vorn::Core::Base::OutputCorePort BonusOpen;
  Vorn::Core::Base::OutputCorePort SimpleOpen;

  // Whether the egg has released its creature. An egg hatches once however often it opens
  // (one that needs no taps opens on being enabled and again on its first frame).
  bool Hatched() const { return _hatched; }
  void MarkHatched() { _hatched = true; }

  // A regular egg: SimpleOpen, then onSimpleEggOpen; a bonus egg: BonusOpen, then
  // onBonusEggOpen. Normally reached from the egg's own TapOpen.onOpen.
  void Open();

  // An egg placed in a file on a board of that file: its idx must name one of the board's
  // slots; otherwise it is reported and 0 is kept.
  void CheckSettings(std::vector<Vorn::Engine::Reflection::SettingProblem>& problems);

  static void Reflect(Vorn::Core::Base::NodeBuilder<EggItem>& t);

 protected:
  // A bonus egg takes its look: _eggMaterials[r], r uniform over the list, with the
  // application's shared random. A regular egg keeps the template's material.
  void FirstFrame() override;

 private:
  bool _hatched = false;
};

}  // namespace Game::Brumo::Components
