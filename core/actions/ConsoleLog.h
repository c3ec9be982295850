#pragma once
// Writes its text to the log at information level: the graph's print statement.

#include <string>

#include "core/base/CoreAction.h"

namespace Vorn::Core::Actions {

class ConsoleLog final : public Base::CoreAction {
 public:
  std::string ConsoleText;

  static void Reflect(Base::NodeBuilder<ConsoleLog>& t);

 protected:
  bool Action() override;
};

}  // namespace Vorn::Core::Actions
