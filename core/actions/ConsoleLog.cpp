/*
 * Passes ConsoleText to the engine's information log as it stands and reports success on every
 * run, even when the text is empty.
 */
#include "core/actions/ConsoleLog.h"

#include "engine/runtime/Log.h"

namespace Vorn::Core::Actions {

bool ConsoleLog::Action() {
  Engine::Log::Info(ConsoleText);
  return true;
}

void ConsoleLog::Reflect(Base::NodeBuilder<ConsoleLog>& t) {
  t.Base<Base::CoreAction>().Group("Core");
  t.Parameter("ConsoleText", &ConsoleLog::ConsoleText);
}

}  // namespace Vorn::Core::Actions
