#pragma once
// Hands the environment list to graphs: the world and eating nodes read the entry of the
// current creature level through it.

#include "core/base/CoreComponent.h"
#include "game/brumo/models/EnvironmentScriptableList.h"

namespace Game::Brumo::Components {

class EnvironmentScriptableListHolder final : public Vorn::Core::Base::CoreComponent {
 public:
  // The list, or ConfigurationError "_environment is not set".
  Models::EnvironmentScriptableList& Environment() const;
  void SetEnvironment(Vorn::Engine::Ref<Models::EnvironmentScriptableList> value) { _environment = value; }

  static void Reflect(Vorn::Core::Base::NodeBuilder<EnvironmentScriptableListHolder>& t);

 protected:
  void Configure() override;

 private:
  Vorn::Engine::Ref<Models::EnvironmentScriptableList> _environment;
};

}  // namespace Game::Brumo::Components
