/*
 * Writes the level's status into a text label. Show leads to OnShow, which builds the sentence
 * with Line and hands it to the label; nothing is polled, so the label keeps its old text until
 * the next Show. Configure insists on the label and the level state, while the counter may be
 * missing.
 */
#include "modules/playtest/StatusLabel.h"

#include "engine/runtime/Errors.h"

namespace Vorn::Playtest::Components {

using LevelLogic::Models::LevelStatus;

void StatusLabel::Configure() {
  if (!text) throw Engine::ConfigurationError("text is not set");
  if (!levelState) throw Engine::ConfigurationError("levelState is not set");
}

std::string StatusLabel::Line() const {
  if (!levelState) return "";
  std::string line;
  switch (levelState->Status()) {
    // Returns at once, so the running level's hint never carries the count.
    case LevelStatus::Start: return "Walk with the stick";
    case LevelStatus::Fail: line = "Level failed"; break;
    case LevelStatus::Finished: line = "Level finished!"; break;
    case LevelStatus::Ended: line = "Level over"; break;
    default: line = "Level status " + std::to_string(static_cast<int>(levelState->Status())); break;
  }
  if (counter) {
    const int times = counter->Amount();
    // An amount of 1 after a finish reads "Level finished! (finished once)", and 0 after a failure
    // "Level failed (finished 0 times)".
    line += times == 1 ? " (finished once)" : " (finished " + std::to_string(times) + " times)";
  }
  return line;
}

void StatusLabel::OnShow() {
  if (auto* label = text.Get()) label->SetText(Line());
}

void StatusLabel::Reflect(Core::Base::NodeBuilder<StatusLabel>& t) {
  t.Base<Core::Base::CoreComponent>().Group("Playtest");
  t.Field("text", &StatusLabel::text);
  t.Field("levelState", &StatusLabel::levelState);
  t.Field("counter", &StatusLabel::counter);
  t.Input<&StatusLabel::Show, &StatusLabel::OnShow>("Show");
}

}  // namespace Vorn::Playtest::Components
