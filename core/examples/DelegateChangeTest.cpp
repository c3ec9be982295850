/*
 * Raises the counter of an injected DelegateTest by one on each Action().
 */
#include "core/examples/DelegateChangeTest.h"

#include "engine/runtime/Log.h"

namespace Vorn::Core::Examples {

bool DelegateChangeTest::Action() {
  // A reference, not a copy, so the increment lands in the injected component itself.
  DelegateTest& target = *_delegateTest;
  Engine::Log::Info("Delegate Change Test");
  // Logged before the increment: a counter of 0 logs 0 and becomes 1.
  Engine::Log::Info(std::to_string(target.counter));
  target.counter += 1;
  return true;
}

void DelegateChangeTest::Reflect(Base::NodeBuilder<DelegateChangeTest>& t) {
  t.Base<Base::CoreAction>().Group("Core/Examples");
  t.Parameter("Increment", &DelegateChangeTest::Increment);
  t.Parameter("Delta", &DelegateChangeTest::Delta);
  t.Parameter("Caption", &DelegateChangeTest::Caption);
  t.Field("_delegateTest", &DelegateChangeTest::_delegateTest).Private();
}

}  // namespace Vorn::Core::Examples
