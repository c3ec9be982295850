#pragma once
// An example list asset of SimpleModel. Not used by the game.

#include "core/orm/ScriptableList.h"
#include "core/orm/examples/SimpleModel.h"

namespace Vorn::Core::Examples::Models {

class ScriptableSimpleList final : public Packages::ScriptableORM::ScriptableList<SimpleModel> {
 public:
  using ScriptableList::ScriptableList;

  static void Reflect(Engine::Reflection::TypeBuilder<ScriptableSimpleList>& t) {
    t.Base<Engine::Object>();
    ReflectAsset(t);
  }
};

}  // namespace Vorn::Core::Examples::Models
