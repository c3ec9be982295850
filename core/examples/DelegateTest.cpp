/*
 * Binds two input ports to methods that each fire one output port, so a call entering
 * testInputCorePort leaves through TestInterfaceCall, and the second pair works the same way.
 */
#include "core/examples/DelegateTest.h"

namespace Vorn::Core::Examples {

void DelegateTest::Reflect(Base::NodeBuilder<DelegateTest>& t) {
  t.Base<Base::CoreComponent>().Group("Core/Examples");
  t.Field("counter", &DelegateTest::counter);
  // Ties the port to its handler; TestInputCorePortInvoke() relies on this binding to reach
  // TestInterfaceCall.
  t.Input<&DelegateTest::testInputCorePort, &DelegateTest::TestInputCallInvoke>("testInputCorePort").HideInInspector();
  t.Input<&DelegateTest::testInputCorePort2, &DelegateTest::TestInputCallInvoke2>("testInputCorePort2")
      .HideInInspector();
  t.Output<&DelegateTest::TestInterfaceCall>("TestInterfaceCall").HideInInspector();
  t.Output<&DelegateTest::TestInterfaceCall2>("TestInterfaceCall2").HideInInspector();
  t.Output<&DelegateTest::TestInterfaceCall3>("TestInterfaceCall3").HideInInspector();
  // This method goes through the input port first, while the next two start at the handlers
  // directly.
  t.Method<&DelegateTest::TestInputCorePortInvoke>("TestInputCorePortInvoke");
  t.Method<&DelegateTest::TestInputCallInvoke>("TestInputCallInvoke");
  t.Method<&DelegateTest::TestInputCallInvoke2>("TestInputCallInvoke2");
}

}  // namespace Vorn::Core::Examples
