// The two tags and their trigger detectors.
#include "modules/tags/EnemyTag.h"
#include "modules/tags/EnemyTagTriggerDetector.h"
#include "modules/tags/PlayerTag.h"
#include "modules/tags/PlayerTagTriggerDetector.h"

namespace Vorn::BaseTags::Components {

namespace {
// One constant for both tags and both detectors, so they stay in the same group.
constexpr const char* Group = "BaseTags";
}  // namespace

void PlayerTag::Reflect(Core::Base::NodeBuilder<PlayerTag>& t) {
  t.Base<Core::Base::CoreComponent>().Group(Group);
}

void EnemyTag::Reflect(Core::Base::NodeBuilder<EnemyTag>& t) {
  t.Base<Core::Base::CoreComponent>().Group(Group);
}

void PlayerTagTriggerDetector::Reflect(Core::Base::NodeBuilder<PlayerTagTriggerDetector>& t) {
  using D = PlayerTagTriggerDetector;
  t.Base<Core::Base::CoreComponent>().Group(Group);
  // The protected base member has to be named through D: C++ does not let a derived class form
  // this pointer through TagTriggerDetector itself.
  t.Field("_player", &D::_last).Private();
  // The bound belongs to the registered field; SetDetectDistance writes the value without it.
  t.Field("detectDistance", &D::detectDistance).AtLeast(0);
  // The template's members have neutral names, and only these strings make them the player's, so
  // renaming a member leaves the registered name as it was.
  t.Field("onPlayerEntered", &D::onEntered);
  t.Field("onPlayerExited", &D::onExited);
  t.Output<&D::Entered>("PlayerEntered");
  t.Output<&D::Exited>("PlayerExited");
}

void EnemyTagTriggerDetector::Reflect(Core::Base::NodeBuilder<EnemyTagTriggerDetector>& t) {
  using D = EnemyTagTriggerDetector;
  t.Base<Core::Base::CoreComponent>().Group(Group);
  // A separate instance of the template with its own tag type, so this detector remembers enemies
  // only.
  t.Field("_enemy", &D::_last).Private();
  t.Field("detectDistance", &D::detectDistance).AtLeast(0);
  t.Field("onEnemyEntered", &D::onEntered);
  t.Field("onEnemyExited", &D::onExited);
  t.Output<&D::Entered>("EnemyEntered");
  t.Output<&D::Exited>("EnemyExited");
}

}  // namespace Vorn::BaseTags::Components
