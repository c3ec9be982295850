#pragma once
// Puts the repository's default contents into its asset (Fill from DefaultRepository).
// A list asset that is protected refuses with its error line; the chain goes on.

#include "core/base/CoreAction.h"
#include "core/orm/components/ScriptableRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

class InitDefaultRepository final : public Base::CoreAction {
 public:
  static void Reflect(Engine::Reflection::TypeBuilder<InitDefaultRepository>& t);

 protected:
  bool Action() override;

 private:
  Components::ScriptableRepository& Repository() const;

  Engine::Ref<Components::ScriptableRepository> _scriptableRepository;
};

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
