#pragma once
// The pool of floating "+N" marks: copies of presenterPrefab, made inactive as children of
// the pool's own object. Wire an evolution's onPointsChanged to InstantiatePoolObjectMethod
// and every gain shows as a mark.

#include <cstdint>

#include "core/pool/BasePool.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneObject.h"
#include "game/brumo/components/ui/EatPresenter.h"

namespace Game::Brumo::Components::UI {

class EatPresentersPool final : public Vorn::Core::Packages::ObjectsPool::Components::BasePool<EatPresenter> {
 public:
  // The template of one mark; its root carries an EatPresenter.
  Vorn::Engine::Ref<Vorn::Engine::SceneObject> presenterPrefab;

  // Takes a mark from the pool, activates it and sets its text to "+" and `value`.
  void InstantiatePoolObjectMethod(std::int32_t value);

  static void Reflect(Vorn::Core::Base::NodeBuilder<EatPresentersPool>& t);

 protected:
  // "presenterPrefab is not set", or a template without an EatPresenter; else the pool
  // makes its first batch.
  void Configure() override;
  EatPresenter* InstantiatePoolObject() override;
};

}  // namespace Game::Brumo::Components::UI
