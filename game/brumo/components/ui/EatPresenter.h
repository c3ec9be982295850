#pragma once
// One floating "+N" mark of the eat-mark pool. The pool hands it out active with its text
// set; the mark's own graph animates it, hides it and gives it back (ReturnToPool, reached
// from an event list).

#include "core/base/CoreComponent.h"
#include "core/base/Ports.h"
#include "core/pool/IPool.h"
#include "engine/runtime/Object.h"
#include "engine/ui/UiText.h"

namespace Game::Brumo::Components::UI {

class EatPresentersPool;

class EatPresenter final : public Vorn::Core::Base::CoreComponent,
                           public Vorn::Core::Packages::ObjectsPool::Scripts::Interfaces::IPoolItem {
 public:
  Vorn::Engine::Ref<Vorn::Engine::Ui::UiText> text;
  // Declared for graphs; nothing fires it.
  Vorn::Core::Base::OutputCorePort OnInstantiateFromPool;
  // The pool that made the mark; set by the pool.
  Vorn::Engine::Ref<EatPresentersPool> Pool;

  // Gives the mark back to its pool; a mark no pool made says so and stays where it is.
  void ReturnToPool() override;

  static void Reflect(Vorn::Core::Base::NodeBuilder<EatPresenter>& t);
};

}  // namespace Game::Brumo::Components::UI
