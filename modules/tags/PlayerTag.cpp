/*
 * Gives the tag its full registered name and its group; it adds no fields.
 */
#include "modules/tags/PlayerTag.h"

namespace Vorn::BaseTags::Components {

void PlayerTag::Reflect(Core::Base::NodeBuilder<PlayerTag>& t) {
  t.Name("Vorn.BaseTags.Components.PlayerTag").Base<Core::Base::CoreComponent>().Group("BaseTags");
}

}  // namespace Vorn::BaseTags::Components
