#pragma once
// Loads the repository's asset without reporting the outcome; the chain goes on either way.
// Graphs that branch on the outcome use the component's Load port instead.

#include "core/base/CoreAction.h"
#include "core/orm/components/ScriptableRepository.h"

namespace Vorn::Core::Packages::ScriptableORM::Actions {

class LoadRepository final : public Base::CoreAction {
 public:
  static void Reflect(Base::NodeBuilder<LoadRepository>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<Components::ScriptableRepository> _scriptableRepository;
};

}  // namespace Vorn::Core::Packages::ScriptableORM::Actions
