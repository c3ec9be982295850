#pragma once
// Puts the repository's default contents into its asset (Fill from DefaultRepository).
// A list asset that is protected refuses with its error line; the chain goes on.

#include "core/base/CoreAction.h"
#include "core/orm/components/ScriptableRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

class InitDefaultRepository final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<InitDefaultRepository>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::ScriptableRepository> _scriptableRepository;
};

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
