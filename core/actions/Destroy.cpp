#include "core/actions/Destroy.h"

#include "core/actions/Support.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneObject.h"

namespace Vorn::Core::Actions {

bool Destroy::Action() {
  Engine::SceneObject& target = _transformComponent->Owner();
  Engine::Application& app = Detail::AppOf(*_transformComponent, "Destroy");
  if (DestroyImmediate) {
    // Nothing of this object may be touched after this call: it frees this action too.
    app.DestroyImmediate(target);
    return false;
  }
  app.Destroy(target);
  return true;
}

void Destroy::Reflect(Base::NodeBuilder<Destroy>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &Destroy::_transformComponent).Private();
  t.Parameter("DestroyImmediate", &Destroy::DestroyImmediate);
}

}  // namespace Vorn::Core::Actions
