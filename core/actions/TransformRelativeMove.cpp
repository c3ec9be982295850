/*
 * Applies the whole of MoveTo on every run, with no delta time involved: with (0, 1, 0), ten runs
 * ask for ten units in total, however many frames they are spread over.
 */
#include "core/actions/TransformRelativeMove.h"

namespace Vorn::Core::Actions {

bool TransformRelativeMove::Action() {
  _transformComponent->GetTransform().Translate(MoveTo, LocalSpace ? Engine::Space::Self : Engine::Space::World);
  return true;
}

void TransformRelativeMove::Reflect(Base::NodeBuilder<TransformRelativeMove>& t) {
  t.Base<Base::CoreAction>().Group("Core/TransformComponent");
  t.Field("_transformComponent", &TransformRelativeMove::_transformComponent).Private();
  t.Parameter("MoveTo", &TransformRelativeMove::MoveTo);
  t.Parameter("LocalSpace", &TransformRelativeMove::LocalSpace);
}

}  // namespace Vorn::Core::Actions
