#pragma once
// An example action: receives a DelegateTest by injection, logs its counter and counts
// it up. Its parameters show how parameters appear in the editing tool; Action() reads
// none of them.

#include <string>

#include "core/base/CoreAction.h"
#include "core/examples/DelegateTest.h"

namespace Vorn::Core::Examples {

class DelegateChangeTest final : public Base::CoreAction {
 public:
  int Increment = 0;
  float Delta = 0;
  std::string Caption;

  static void Reflect(Base::NodeBuilder<DelegateChangeTest>& t);

 protected:
  bool Action() override;

 private:
  Base::Injected<DelegateTest> _delegateTest;
};

}  // namespace Vorn::Core::Examples
