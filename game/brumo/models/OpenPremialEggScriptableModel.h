#pragma once
// The open-egg asset: the handshake by which a bonus egg is opened. A graph asks for an
// egg's opening (OpenEgg, raising onTryOpen); whatever grants it answers with OpenResult,
// raising onOpenResult with the count. OpenPremialEggModelHolder relays both into graphs.

#include <cstdint>

#include "core/orm/ScriptableModel.h"
#include "engine/events/EventList.h"
#include "game/brumo/models/OpenPremialEggModel.h"

namespace Game::Brumo::Models {

class OpenPremialEggScriptableModel final
    : public Vorn::Core::Packages::ScriptableORM::ScriptableModel<OpenPremialEggModel> {
 public:
  using ScriptableModel::ScriptableModel;

  Vorn::Engine::EventList<> onTryOpen;
  Vorn::Engine::EventList<std::int32_t> onOpenResult;

  // The placeholder index of the egg whose opening was last requested.
  std::int32_t eggIdx() const { return HeldRecord()->openEgg; }
  // openEgg = eggIndex in the held record, then onTryOpen.
  void OpenEgg(std::int32_t eggIndex);
  // onOpenResult with count; the record is not changed.
  void OpenResult(std::int32_t count);

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<OpenPremialEggScriptableModel>& t);
};

}  // namespace Game::Brumo::Models
