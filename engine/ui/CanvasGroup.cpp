/*
 * Works out what canvas groups mean for one scene object by walking from it up through its
 * parents. Walk picks the groups that count, and the three static queries fold their settings into
 * one alpha or one yes or no. Nothing is cached, so each query sees the groups as they are at that
 * moment.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/SceneObject.h"

namespace Vorn::Engine::Ui {

namespace {

// Calls `f` with each enabled group on and above `object`, nearest first, until one
// ignores its parents (or `f` returns false).
template <class F>
void Walk(const SceneObject& object, F&& f) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->IsEnabled()) continue;
      if (!f(*g)) return;
      stop = stop || g->overridesParents;
    }
    // Tested after the inner loop, so a group that overrides its parents still lets the other
    // enabled groups on its own object count.
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  Walk(object, [&](const CanvasGroup& g) {
    // Alphas of 0.5 here and 0.5 on a parent give 0.25; if the nearer group overrides its parents,
    // 0.5 remains.
    alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  Walk(object, [&](const CanvasGroup& g) {
    // One refusal settles the answer, so returning the value itself ends the walk at the first
    // group that is not interactable.
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::BlocksPointer(const SceneObject& object) {
  bool blocks = true;
  Walk(object, [&](const CanvasGroup& g) {
    blocks = g.blocksPointer;
    return blocks;
  });
  return blocks;
}

void CanvasGroup::CheckSettings(std::vector<Reflection::SettingProblem>& problems) {
  // Written as a negated range test so that NaN, which fails every comparison, is also replaced.
  if (!(alpha >= 0.0f && alpha <= 1.0f)) {
    problems.push_back({"alpha", "an alpha lies between 0 and 1, found " + std::to_string(alpha) + "; 1 is kept"});
    alpha = 1.0f;
  }
}

void CanvasGroup::Reflect(Reflection::TypeBuilder<CanvasGroup>& t) {
  t.Base<Component>().With(Reflection::SettingsCheck::Of<&CanvasGroup::CheckSettings>());
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksPointer", &CanvasGroup::blocksPointer);
  t.Field("overridesParents", &CanvasGroup::overridesParents);
}

}  // namespace Vorn::Engine::Ui
