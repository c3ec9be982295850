/*
 * Turns the counter's level index into a list entry and a loop pass, then instantiates that
 * entry's prefab under the parent of the entity's own object. ChooseLevel does the arithmetic
 * alone, while Action gathers its inputs and throws when a reference is missing or the index has
 * no entry. The pass is written last, so the temporary counter keeps its old value if anything
 * before it throws.
 */
#include "modules/levels/actions/LoadSceneInParent.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Errors.h"
#include "engine/scene/Instantiate.h"

namespace Vorn::LevelLogic::Actions {

using QuantitativeResource::Models::QuantitativeResourceScriptableModel;

std::optional<LevelChoice> ChooseLevel(std::int32_t index, std::int32_t count, std::int32_t levelsInLoop) {
  if (index < 0) return std::nullopt;
  if (index < count) return LevelChoice{index, 0};
  // An empty list ends here too: with count 0 no loop length of 1 or more fits, so the division
  // and modulo below never meet a zero.
  if (levelsInLoop < 1 || levelsInLoop > count) return std::nullopt;
  const std::int64_t past = static_cast<std::int64_t>(index) - count;
  // With 10 levels and 3 in the loop, index 10 gives past 0, so entry 7 on pass 1; index 14 gives
  // past 4, so entry 8 (7 + 4 % 3) on pass 2.
  return LevelChoice{static_cast<std::int32_t>(count - levelsInLoop + past % levelsInLoop),
                     static_cast<std::int32_t>(past / levelsInLoop + 1)};
}

bool LoadSceneInParent::Action() {
  // Every reference is checked before anything is placed or counted.
  Engine::Transform& own =
      transformComponent->Transform() ? *transformComponent->Transform() : transformComponent->GetTransform();
  auto& handler = *levelPrefabHandler;
  auto* list = handler.levelPrefab.Get();
  if (!list) throw Engine::ConfigurationError("levelPrefab is not set");
  auto& repository = *scriptableRepository;
  // The cast gives null both for an unset reference and for an asset of another kind; the message
  // below tells the two apart.
  auto* counter = dynamic_cast<QuantitativeResourceScriptableModel*>(repository.Repository.Get());
  if (!counter) {
    const Engine::Object* asset = repository.Repository.Get();
    throw Engine::ConfigurationError(
        "Repository of " + repository.Owner().Name() + " is " +
        (asset ? "'" + asset->Name() + "', not a counted resource" : std::string("not set")));
  }
  auto& loopCounter = temporaryResourceHandler->Primary();

  const auto levels = list->Data();
  const std::int32_t index = counter->Amount();
  const auto count = static_cast<std::int32_t>(levels->size());
  const auto choice = ChooseLevel(index, count, handler.levelsInLoop);
  if (!choice) {
    throw std::out_of_range("LoadSceneInParent: level index " + std::to_string(index) + " has no entry in '" +
                            list->Name() + "' (" + std::to_string(count) + " levels, levelsInLoop " +
                            std::to_string(handler.levelsInLoop) + ")");
  }
  const auto& entry = (*levels)[static_cast<std::size_t>(choice->entry)];
  // A null entry in the list is reported the same way as an entry without a prefab.
  const Engine::SceneObject* prefab = entry ? entry->prefab.Get() : nullptr;
  if (!prefab) {
    throw Engine::ConfigurationError("prefab of entry " + std::to_string(choice->entry) + " of '" + list->Name() +
                                     "' is not set");
  }
  Engine::SceneObject& object = own.Owner();
  if (!object.GetScene()) throw Engine::ConfigurationError("LoadSceneInParent: " + object.Name() + " is in no scene");
  Engine::Instantiate(*prefab, *object.GetScene(), object.Parent());
  loopCounter.SetAmount(choice->loopPass);
  return true;
}

void LoadSceneInParent::Reflect(Core::Base::NodeBuilder<LoadSceneInParent>& t) {
  t.Base<Core::Base::CoreAction>().Group("LevelLogic");
  t.Field("transformComponent", &LoadSceneInParent::transformComponent).Private();
  t.Field("levelPrefabHandler", &LoadSceneInParent::levelPrefabHandler).Private();
  t.Field("scriptableRepository", &LoadSceneInParent::scriptableRepository).Private();
  t.Field("temporaryResourceHandler", &LoadSceneInParent::temporaryResourceHandler).Private();
}

}  // namespace Vorn::LevelLogic::Actions
