/*
 * Builds a one-line summary from the resource handler and the stored layout, then logs it. Line()
 * only reads, so it can be called without writing to the log, and Action() adds nothing but the
 * log call.
 */
#include "modules/merge/examples/actions/LogBoard.h"

#include <cstdint>

#include "engine/runtime/Log.h"

namespace Vorn::DragMergeMatch::Examples::Actions {

std::string LogBoard::Line() const {
  std::string line = label + ": " + std::to_string(_quantitativeResource->Primary().Amount()) + " coins";
  // The secondary counter is optional here: when it is unset the level part is left out.
  if (auto* highest = _quantitativeResource->secondaryResource.Get()) {
    line += ", highest level " + std::to_string(highest->Amount());
  }
  const auto& layout = _dragMergeItemMapModelHolder->ItemMapList();
  std::string creatures;
  int count = 0;
  for (std::int32_t i = 0; i < layout.Count(); ++i) {
    const std::int32_t idx = layout.GetItem(i);
    if (idx == -1) continue;
    // Levels as the player counts them; a damaged entry shows as stored.
    creatures +=
        (count++ == 0 ? ": slot " : ", slot ") + std::to_string(i) +
        (idx >= 0 ? " level " + std::to_string(static_cast<std::int64_t>(idx) + 1) : " index " + std::to_string(idx));
  }
  if (count == 0) return line + "; no creatures";
  return line + "; " + std::to_string(count) + (count == 1 ? " creature" : " creatures") + creatures;
}

bool LogBoard::Action() {
  Engine::Log::Info(Line());
  return true;
}

void LogBoard::Reflect(Core::Base::NodeBuilder<LogBoard>& t) {
  t.Base<Core::Base::CoreAction>().Group("DragMerge/Examples");
  t.Field("_quantitativeResource", &LogBoard::_quantitativeResource).Private();
  t.Field("_dragMergeItemMapModelHolder", &LogBoard::_dragMergeItemMapModelHolder).Private();
  t.Parameter("label", &LogBoard::label);
}

}  // namespace Vorn::DragMergeMatch::Examples::Actions
