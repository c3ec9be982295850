#pragma once
// The bonus-egg handshake's one stored value: which egg's opening was asked for last.

#include <cstdint>

#include "core/orm/Model.h"

namespace Game::Brumo::Models {

class OpenPremialEggModel : public Vorn::Core::Packages::ScriptableORM::Model {
 public:
  // Placeholder index of the bonus egg whose opening was last requested.
  std::int32_t openEgg = 0;

  static void Reflect(Vorn::Engine::Reflection::TypeBuilder<OpenPremialEggModel>& t);
};

}  // namespace Game::Brumo::Models
