// The eat marks and their pool.
#include <string>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "game/brumo/components/ui/EatPresenter.h"
#include "game/brumo/components/ui/EatPresentersPool.h"

namespace Game::Brumo::Components::UI {

using Vorn::Core::Packages::ObjectsPool::Components::PoolSupport;

// --- EatPresenter

void EatPresenter::ReturnToPool() {
  // The reference is filled in by InstantiatePoolObject; a mark placed by hand has none and falls
  // through to the warning.
  if (auto* pool = Pool.Get()) {
    pool->ReturnToPool(this);
    return;
  }
  Vorn::Engine::Log::Warning(Describe() + ": ReturnToPool without a pool (the mark was not made by one); it stays");
}

void EatPresenter::Reflect(Vorn::Core::Base::NodeBuilder<EatPresenter>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo/UI");
  t.Field("text", &EatPresenter::text);
  t.Output<&EatPresenter::OnInstantiateFromPool>("OnInstantiateFromPool");
  // Set at run time for each copy, so it is neither saved nor editable.
  t.Field("Pool", &EatPresenter::Pool).NotStored().ReadOnly();
  t.Method<&EatPresenter::ReturnToPool>("ReturnToPool");
}

// --- EatPresentersPool

void EatPresentersPool::Configure() {
  // The template is checked before the first batch is made, because InstantiatePoolObject gives
  // null for a template that lacks the component.
  const Vorn::Engine::SceneObject* prefab = presenterPrefab.Get();
  if (!prefab) throw Vorn::Engine::ConfigurationError("presenterPrefab is not set");
  if (!prefab->GetComponent<EatPresenter>()) {
    throw Vorn::Engine::ConfigurationError("presenterPrefab '" + prefab->Name() +
                                           "' has no Game.Brumo.Components.UI.EatPresenter on its root");
  }
  InstantiatePool();
}

EatPresenter* EatPresentersPool::InstantiatePoolObject() {
  const Vorn::Engine::SceneObject* prefab = presenterPrefab.Get();
  // The template can be gone by the time the pool needs another mark, long after Configure
  // accepted it.
  if (!prefab) return nullptr;
  auto& copy = PoolSupport::InactiveCopy(*prefab, Owner());
  auto* presenter = copy.GetComponent<EatPresenter>();
  // Links the copy to this pool before it is handed out, so that its ReturnToPool finds the way
  // back.
  if (presenter) presenter->Pool = this;
  return presenter;
}

void EatPresentersPool::InstantiatePoolObjectMethod(std::int32_t value) {
  EatPresenter* mark = GetFromPool();
  // No mark available means this gain is simply not shown.
  if (!mark) return;
  // Copies are made inactive, so the mark has to be switched on here.
  mark->Owner().SetActive(true);
  if (auto* label = mark->text.Get()) {
    // A value of 25 shows as "+25"; the sign is fixed text, so the method is meant for gains.
    label->SetText("+" + std::to_string(value));
  } else {
    Vorn::Engine::Log::Error(mark->Describe() + ": text is not set; the mark shows no number");
  }
}

void EatPresentersPool::Reflect(Vorn::Core::Base::NodeBuilder<EatPresentersPool>& t) {
  t.Base<Vorn::Core::Base::CoreComponent>().Group("Brumo/UI");
  // Adds the settings of the pool base, which this class does not list itself.
  ReflectPool(t);
  t.Field("presenterPrefab", &EatPresentersPool::presenterPrefab);
  t.Method<&EatPresentersPool::InstantiatePoolObjectMethod>("InstantiatePoolObjectMethod");
}

}  // namespace Game::Brumo::Components::UI
