#pragma once
// Saves the repository's asset without reporting the outcome; the chain goes on either way.
// Graphs that branch on the outcome use the component's Save port instead.

#include "core/base/CoreAction.h"
#include "core/orm/components/ScriptableRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

class SaveRepository final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<SaveRepository>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::ScriptableRepository> _scriptableRepository;
};

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
