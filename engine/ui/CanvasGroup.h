#pragma once
// A canvas group: settings that hold for a whole user-interface subtree. Its alpha
// multiplies into everything below; with interactable off nothing below reacts (buttons do
// not click, nothing receives pointer events) though it still takes the pointer; with
// blocksPointer off the pointer passes through everything below to what lies behind.
// Groups multiply up the hierarchy until one ignores its parents.

#include <vector>

#include "engine/reflection/Registry.h"
#include "engine/reflection/SettingsCheck.h"
#include "engine/runtime/Component.h"

namespace Vorn::Engine {
class SceneObject;
}

namespace Vorn::Engine::Ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksPointer = true;
  bool overridesParents = false;

  // What the enabled groups on and above `object` leave for it.
  static float EffectiveAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool BlocksPointer(const SceneObject& object);

  void CheckSettings(std::vector<Reflection::SettingProblem>& problems);
  static void Reflect(Reflection::TypeBuilder<CanvasGroup>& t);
};

}  // namespace Vorn::Engine::Ui
