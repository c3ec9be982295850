#include "game/brumo/models/OpenPremialEggScriptableModel.h"

namespace Game::Brumo::Models {

void OpenPremialEggScriptableModel::OpenEgg(std::int32_t eggIndex) {
  // Stored before the event, so a listener that calls eggIdx() gets the egg just requested.
  HeldRecord()->openEgg = eggIndex;
  onTryOpen.Invoke();
}

void OpenPremialEggScriptableModel::OpenResult(std::int32_t count) {
  onOpenResult.Invoke(count);
}

void OpenPremialEggScriptableModel::Reflect(Vorn::Engine::Reflection::TypeBuilder<OpenPremialEggScriptableModel>& t) {
  t.Base<Vorn::Engine::Object>();
  ReflectAsset(t);
  t.Field("onTryOpen", &OpenPremialEggScriptableModel::onTryOpen);
  t.Field("onOpenResult", &OpenPremialEggScriptableModel::onOpenResult);
  // An event list that carries an egg's index or an open count calls these with it.
  t.Method<&OpenPremialEggScriptableModel::OpenEgg>("OpenEgg");
  t.Method<&OpenPremialEggScriptableModel::OpenResult>("OpenResult");
}

}  // namespace Game::Brumo::Models
