// The holders that only hand an asset or a template to graphs.
#include "engine/runtime/Errors.h"
#include "game/brumo/components/AdsStatusHolder.h"
#include "game/brumo/components/EggPrefab.h"
#include "game/brumo/components/EnvironmentScriptableListHolder.h"
#include "game/brumo/components/PlayerPrefabHolder.h"

namespace Game::Brumo::Components {

namespace {

// The referenced object, or the configuration error naming the field. A destroyed asset
// counts as not set.
template <class T>
T& Required(const Vorn::Engine::Ref<T>& reference, const char* field) {
  T* object = reference.Get();
  // The field name is the only clue in the message, so pass the member's exact name: "eggPrefab"
  // gives "eggPrefab is not set".
  if (!object) throw Vorn::Engine::ConfigurationError(std::string(field) + " is not set");
  return *object;
}

// Shared by the Reflect functions here, including PlayerPrefabHolder's, which reaches it by its
// qualified name from the global namespace.
constexpr const char* Group = "Brumo";

}  // namespace

// --- AdsStatusHolder

Models::AdsStatusScriptableModel& AdsStatusHolder::Asset() const {
  return Required(adsStatusModel, "adsStatusModel");
}

// The placement is ignored: the asset keeps one watched state, so two different placements get the
// same answer. IsClicked works the same way.
bool AdsStatusHolder::IsWatched(Vorn::KelvoAnalytics::Types::AdPlacement) const {
  return Asset().Watched();
}

bool AdsStatusHolder::IsClicked(Vorn::KelvoAnalytics::Types::AdPlacement) const {
  return Asset().Clicked();
}

// The result is dropped on purpose: the call is made for its throw, so an unset field fails at
// configuration and not at the first query.
void AdsStatusHolder::Configure() {
  Asset();
}

void AdsStatusHolder::Reflect(Vorn::Core::Base::NodeBuilder<AdsStatusHolder>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("adsStatusModel", &AdsStatusHolder::adsStatusModel);
}

// --- EnvironmentScriptableListHolder

Models::EnvironmentScriptableList& EnvironmentScriptableListHolder::Environment() const {
  // Checked on each call, so an empty reference passed to SetEnvironment after Configure still
  // raises the error here.
  return Required(_environment, "_environment");
}

void EnvironmentScriptableListHolder::Configure() {
  Environment();
}

void EnvironmentScriptableListHolder::Reflect(Vorn::Core::Base::NodeBuilder<EnvironmentScriptableListHolder>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("_environment", &EnvironmentScriptableListHolder::_environment).Private().Stored();
}

// --- EggPrefab

Vorn::Engine::SceneObject& EggPrefab::Template() const {
  // Returns the template object itself, not an instance, so changes made through this reference
  // alter the template.
  return Required(eggPrefab, "eggPrefab");
}

void EggPrefab::Configure() {
  Template();
}

void EggPrefab::Reflect(Vorn::Core::Base::NodeBuilder<EggPrefab>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Group);
  t.Field("eggPrefab", &EggPrefab::eggPrefab);
}

}  // namespace Game::Brumo::Components

// --- PlayerPrefabHolder (global namespace)

Game::Brumo::Models::PlayerPrefabScriptableList& PlayerPrefabHolder::List() const {
  // Required sits in an unnamed namespace inside Components; the qualified name reaches it from
  // here, but only within this source file.
  return Game::Brumo::Components::Required(playerPrefab, "playerPrefab");
}

void PlayerPrefabHolder::Configure() {
  List();
}

void PlayerPrefabHolder::Reflect(Vorn::Core::Base::NodeBuilder<PlayerPrefabHolder>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group(Game::Brumo::Components::Group);
  t.Field("playerPrefab", &PlayerPrefabHolder::playerPrefab);
}
